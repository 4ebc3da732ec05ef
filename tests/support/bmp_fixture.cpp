/*
 * Builds BMP images in memory, moves raw bytes to and from disk, and hands out paths in a
 * temporary folder. A caller can Make an image, edit its fields, serialise it with Bytes and store
 * that with WriteFile at a path from TempPath. Make derives sizes and offsets once and Bytes
 * copies the headers as they stand, so later edits to the fields are not reconciled. Content comes
 * from PatternByte, so equal arguments give equal images.
 */
#include "tests/support/bmp_fixture.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#define QX_GETPID _getpid
#else
#include <unistd.h>
#define QX_GETPID getpid
#endif

namespace qxtest {

uint8_t PatternByte(uint32_t seed, uint32_t index) {
  uint32_t v = seed * 2654435761u ^ (index + 0x9E3779B9u) * 40503u;
  v ^= v >> 15;
  v *= 2246822519u;
  v ^= v >> 13;
  return static_cast<uint8_t>(v);
}

BmpImage BmpImage::Make(int width, int height, int bitCount, uint32_t seed) {
  BmpImage image;
  image.info.biSize = 40;
  image.info.biWidth = width;
  image.info.biHeight = height;
  image.info.biPlanes = 1;
  image.info.biBitCount = static_cast<WORD>(bitCount);
  const int entries = bitCount == 1 ? 2 : bitCount == 4 ? 16 : bitCount == 8 ? 256 : 0;
  for (int i = 0; i < entries; ++i) {
    // The shifted seed keeps the colour table from repeating the first pixel bytes.
    image.colors.push_back(RGBQUAD{PatternByte(seed + 7, 3 * i), PatternByte(seed + 7, 3 * i + 1),
                                   PatternByte(seed + 7, 3 * i + 2), 0});
  }
  // A negative height stays in biHeight, but its magnitude sizes the pixel block.
  image.pixels.resize(static_cast<size_t>(image.Stride()) * (height > 0 ? height : -height));
  for (size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = PatternByte(seed, static_cast<uint32_t>(i));
  // 19778 is 0x4D42, stored little-endian as the letters "BM".
  image.file.bfType = 19778;
  // At 8 bits this is 54 + 4 * 256 = 1078. The gap is not counted, so a test that sets one must
  // move bfOffBits itself if it is to point at the pixels.
  const uint32_t offBits = 54 + 4 * static_cast<uint32_t>(entries);
  image.file.bfOffBits = offBits;
  image.file.bfSize = offBits + static_cast<uint32_t>(image.pixels.size());
  return image;
}

int BmpImage::Stride() const {
  return static_cast<int>(((int64_t{info.biWidth} * info.biBitCount + 31) >> 3) & ~3);
}

std::vector<uint8_t> BmpImage::Bytes() const {
  std::vector<uint8_t> out(14 + 40);
  memcpy(out.data(), &file, 14);
  memcpy(out.data() + 14, &info, 40);
  for (const RGBQUAD& c : colors) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&c);
    out.insert(out.end(), p, p + 4);
  }
  out.insert(out.end(), gap, 0xEE);
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  if (f == nullptr) abort();
  if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// A missing file and an empty one both give an empty vector; FileExists tells them apart.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = fopen(path.c_str(), "rb");
  if (f == nullptr) return bytes;
  uint8_t buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  fclose(f);
  return bytes;
}

bool FileExists(const std::string& path) {
  FILE* f = fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  fclose(f);
  return true;
}

namespace {

// One folder under the system's temporary folder for the whole run, made on
// first use and removed with everything in it when the program ends.
class RunFolder {
 public:
  RunFolder() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = (error ? std::filesystem::path(".") : base) /
              ("qx_" + std::to_string(QX_GETPID()) + "_" + std::to_string(attempt));
      // An existing folder makes create_directory return false without an error, so the next
      // suffix is tried. A real error also switches the next attempt to the current folder.
      if (std::filesystem::create_directory(path_, error)) return;
    }
    abort();
  }
  ~RunFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

std::string TempPath(const std::string& name) {
  static RunFolder folder;
  // The number keeps repeated names apart: "a.bmp" asked for twice gives 1_a.bmp, then 2_a.bmp.
  static int counter = 0;
  return (folder.path() / (std::to_string(++counter) + "_" + name)).string();
}

// Compares raw bytes, so padding inside the struct counts as well as its fields.
bool IsAllZero(const DibSurface& surface) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(&surface);
  for (size_t i = 0; i < sizeof surface; ++i)
    if (p[i] != 0) return false;
  return true;
}

}  // namespace qxtest
