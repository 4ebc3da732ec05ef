/*
 * Builds in-memory bitmaps whose blocks can end or begin exactly at an inaccessible page. A layout
 * is first reduced to a row stride and a colour count; these size two guarded blocks, one for the
 * header and table, one for the pixels. The constructor then fills in the headers and zeroes the
 * pixels, and the seeded constructors overwrite pixels and table with a repeatable pattern. Row
 * and pixel access, snapshots and restores all work on that one pixel block.
 */
#include "tests/support/surface_fixture.h"

#include <stdlib.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "bitmap/surface.h"
#include "tests/support/bmp_fixture.h"

namespace qxtest {

namespace {

int StrideOf(const SurfaceLayout& layout) {
  // Rounds the row's bits up to whole 4-byte units: 5 pixels of 24 bits are 120 bits, 151 after
  // the addition, 18 after the shift and 16 after the mask. The 64-bit product keeps wide rows
  // from overflowing int.
  return static_cast<int>(((int64_t{layout.width} * layout.bitCount + 31) >> 3) & ~3);
}

int ColorsOf(const SurfaceLayout& layout) {
  if (layout.paletteColors >= 0) return layout.paletteColors;
  return layout.bitCount <= 8 ? 1 << layout.bitCount : 0;
}

size_t RoundUp(size_t n, size_t page) { return (n + page - 1) / page * page; }

void* MapPages(size_t bytes) {
#ifdef _WIN32
  return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
#else
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
#endif
}

void ProtectPage(void* page) {
#ifdef _WIN32
  DWORD old = 0;
  if (!VirtualProtect(page, PageSize(), PAGE_NOACCESS, &old)) abort();
#else
  if (mprotect(page, PageSize(), PROT_NONE) != 0) abort();
#endif
}

void UnmapPages(void* base, size_t bytes) {
#ifdef _WIN32
  (void)bytes;
  // MEM_RELEASE requires a size of 0 and the base address that VirtualAlloc returned.
  VirtualFree(base, 0, MEM_RELEASE);
#else
  munmap(base, bytes);
#endif
}

}  // namespace

size_t PageSize() {
#ifdef _WIN32
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwPageSize;
#else
  return static_cast<size_t>(sysconf(_SC_PAGESIZE));
#endif
}

SurfaceLayout EitherGuard(int width, int height, int bitCount, int paletteColors) {
  // The count carries over between calls, so the side chosen depends on how many calls came
  // before.
  static uint32_t made = 0;
  SurfaceLayout layout = Guarded(width, height, (qxtest::PatternByte(0x51DE, made++) & 1) != 0, bitCount);
  layout.paletteColors = paletteColors;
  return layout;
}

GuardedBlock::GuardedBlock(size_t size, bool guardAfter, bool guardBefore) : size_(size) {
  if (!guardAfter && !guardBefore) {
    // An empty block still asks for one byte, so a null result can only mean failure.
    data_ = static_cast<uint8_t*>(malloc(size ? size : 1));
    if (data_ == nullptr) abort();
    return;
  }
  // [guard before] body pages [guard after]; the body is rounded up to pages.
  const size_t page = PageSize();
  const size_t body = RoundUp(size ? size : 1, page);
  mapped_ = body + page * ((guardBefore ? 1 : 0) + (guardAfter ? 1 : 0));
  base_ = MapPages(mapped_);
  if (base_ == nullptr) abort();
  uint8_t* bodyStart = static_cast<uint8_t*>(base_) + (guardBefore ? page : 0);
  if (guardBefore) ProtectPage(base_);
  if (guardAfter) ProtectPage(bodyStart + body);
  // With 4096-byte pages and a size of 100, data starts 3996 bytes into the body, making
  // data()[100] the first guarded byte. With only a front guard, the slack up to the page end
  // stays accessible.
  data_ = guardAfter ? bodyStart + body - size : bodyStart;
}

GuardedBlock::~GuardedBlock() {
  if (base_ != nullptr)
    UnmapPages(base_, mapped_);
  else
    free(data_);
}

TestSurface::TestSurface(const SurfaceLayout& layout)
    : layout_(layout),
      stride_(StrideOf(layout)),
      colors_(ColorsOf(layout)),
      info_(40 + 4 * static_cast<size_t>(ColorsOf(layout)), layout.guardAfter, false),
      pixels_(static_cast<size_t>(StrideOf(layout)) * (layout.height > 0 ? layout.height : 0) +
                  static_cast<size_t>(layout.extraRowBytes > 0 ? layout.extraRowBytes : 0),
              layout.guardAfter, layout.guardBefore) {
  // The initialisers count a negative extra as 0; stopping here keeps Size() from subtracting it.
  if (layout.extraRowBytes < 0) abort();
  memset(info_.data(), 0, info_.size());
  surface_.info = reinterpret_cast<BITMAPINFO*>(info_.data());
  BITMAPINFOHEADER& h = surface_.info->bmiHeader;
  h.biSize = 40;
  h.biWidth = layout.width;
  h.biHeight = layout.height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(layout.bitCount);
  h.biSizeImage = static_cast<DWORD>(Size());
  const int full = layout.bitCount <= 8 ? 1 << layout.bitCount : 0;
  h.biClrUsed = colors_ != full ? static_cast<DWORD>(colors_) : 0;
  surface_.fileHeader.bfType = qx::kBmpMark;
  surface_.fileHeader.bfOffBits = static_cast<DWORD>(14 + info_.size());
  // Size() leaves out the extra bytes, so the file size covers headers, table and rows only.
  surface_.fileHeader.bfSize = static_cast<DWORD>(14 + info_.size() + Size());
  surface_.pixels = pixels_.data();
  if (pixels_.size() != 0) memset(pixels_.data(), 0, pixels_.size());
}

TestSurface::TestSurface(int width, int height, int bitCount, uint32_t seed)
    : TestSurface(SurfaceLayout{width, height, bitCount}) {
  FillRandom(seed);
}

TestSurface::TestSurface(const SurfaceLayout& layout, uint32_t seed) : TestSurface(layout) {
  FillRandom(seed);
}

int TestSurface::TableEntries() const {
  // Reads the header afresh, so a later change to biClrUsed shows here but not in Colors().
  if (layout_.bitCount > 8) return 0;
  const DWORD used = surface_.info->bmiHeader.biClrUsed;
  return used != 0 ? static_cast<int>(used) : 1 << layout_.bitCount;
}

uint8_t* TestSurface::Row(int imageY) {
  // Rows lie bottom-up: with height 3, image row 0 starts at twice the stride. The row must lie
  // within the image.
  return pixels_.data() + static_cast<size_t>(layout_.height - 1 - imageY) * stride_;
}

uint8_t* TestSurface::Pixel(int x, int y) {
  // Multiplying before dividing matters below 8 bits: at 4 bits, x = 5 gives 20 / 8, byte 2.
  return Row(y) + static_cast<size_t>(x) * layout_.bitCount / 8;
}

void TestSurface::FillRandom(uint32_t seed) {
  for (size_t i = 0; i < Size(); ++i)
    pixels_.data()[i] = qxtest::PatternByte(seed, static_cast<uint32_t>(i));
  uint8_t* table = reinterpret_cast<uint8_t*>(surface_.info->bmiColors);
  // Covers the entries allocated, whatever the header declares, including each entry's fourth
  // byte.
  for (int i = 0; i < 4 * colors_; ++i) table[i] = qxtest::PatternByte(seed + 99, static_cast<uint32_t>(i));
}

void TestSurface::Fill(uint8_t value) {
  if (Size() != 0) memset(pixels_.data(), value, Size());
}

void TestSurface::FillColor(uint8_t blue, uint8_t green, uint8_t red) {
  for (int y = 0; y < layout_.height; ++y)
    for (int x = 0; x < layout_.width; ++x) SetPixel(x, y, blue, green, red);
}

void TestSurface::SetPixel(int x, int y, uint8_t blue, uint8_t green, uint8_t red) {
  uint8_t* p = Pixel(x, y);
  p[0] = blue;
  p[1] = green;
  p[2] = red;
}

std::vector<uint8_t> TestSurface::Snapshot() const {
  return std::vector<uint8_t>(pixels_.data(), pixels_.data() + Size());
}

void TestSurface::Restore(const std::vector<uint8_t>& bytes) {
  // A snapshot fits only a surface with the same number of row bytes.
  if (bytes.size() != Size()) abort();
  if (!bytes.empty()) memcpy(pixels_.data(), bytes.data(), bytes.size());
}

long FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  // This 0 looks the same as a difference at the first byte; only -1 means equal.
  if (a.size() != b.size()) return 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return -1;
}

}  // namespace qxtest
