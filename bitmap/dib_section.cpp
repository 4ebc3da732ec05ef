// DIB-section records: made from a BMP image in memory or in a file, or empty
// work surfaces of a given size and depth, each with its own memory DC.
#include <fcntl.h>
#include <io.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "bitmap/bmp_read.h"
#include "bitmap/surface.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"

namespace qx {

int AttachSurfaceDC(HDC model, DibSurface* surface) {
  surface->dc = gdi.CreateCompatibleDC(model);
  gdi.SelectObject(surface->dc, surface->bitmap);
  return 1;
}

namespace {

// "DIBセクションを作成できませんでした。" ("The DIB section could not be made."),
// code page 932.
constexpr char kCreateFailedText[] =
    "DIB\x83\x5a\x83\x4e\x83\x56\x83\x87\x83\x93\x82\xf0\x8d\xec\x90\xac\x82\xc5\x82\xab"
    "\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81\x42";

// Shows the system's text for a failed CreateDIBSection: the one failure of
// loading that the user sees. GDI may fail without an error code, whose
// system text says the operation succeeded: that case gets a text of its own.
void ShowCreateFailure() {
  const DWORD code = kernel.GetLastError();
  if (code == ERROR_SUCCESS) {
    user.MessageBoxA(nullptr, kCreateFailedText, "Error", MB_ICONINFORMATION);
    return;
  }
  char* text = nullptr;
  const DWORD length = kernel.FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPSTR>(&text), 0,
      nullptr);
  if (length != 0 && text != nullptr) {
    user.MessageBoxA(nullptr, text, "Error", MB_ICONINFORMATION);
  } else {
    char number[32];  // no system text: show the code itself
    snprintf(number, sizeof number, "%lu", static_cast<unsigned long>(code));
    user.MessageBoxA(nullptr, number, "Error", MB_ICONINFORMATION);
  }
  if (text != nullptr) kernel.LocalFree(text);
}

// Builds a DIB-section record from a BMP file image. With a known length the
// image must hold its headers, colour table and pixel rows; without one
// (length 0) the caller vouches for it.
int LoadFromImage(HDC model, const BYTE* image, size_t length, DibSurface* surface) {
  memset(surface, 0, sizeof *surface);
  DibImageLayout layout;
  if (!CheckDibImage(image, length, &layout)) {
    memset(surface, 0, sizeof *surface);
    return 0;
  }
  surface->fileHeader = layout.fileHeader;
  const uint32_t size = layout.pixelBytes;
  // The checks placed the masks and table inside a known length; an image of
  // unknown length is the caller's word.
  MemorySource memory = {image, length != 0 ? length : SIZE_MAX};
  surface->info = ReadRecordInfo(memory.Source(), layout.header);
  if (surface->info == nullptr) {
    memset(surface, 0, sizeof *surface);
    return 0;
  }

  // The colour table holds RGB entries, whatever the depth.
  void* bits = nullptr;
  surface->bitmap =
      gdi.CreateDIBSection(model, reinterpret_cast<const BITMAPINFO*>(image + kFileHeaderSize),
                           DIB_RGB_COLORS, &bits, nullptr, 0);
  if (surface->bitmap == nullptr || bits == nullptr) {
    ShowCreateFailure();  // before anything else can change the last error
    if (surface->bitmap != nullptr) gdi.DeleteObject(surface->bitmap);
    free(surface->info);
    memset(surface, 0, sizeof *surface);
    return 0;
  }
  if (!layout.rowsFit) {
    // A section GDI made for rows whose size a copy cannot take is not filled.
    gdi.DeleteObject(surface->bitmap);
    free(surface->info);
    memset(surface, 0, sizeof *surface);
    return 0;
  }
  surface->pixels = static_cast<BYTE*>(bits);
  if (size != 0) memcpy(surface->pixels, image + layout.pixelStart, size);
  return AttachSurfaceDC(model, surface);
}

}  // namespace
}  // namespace qx

extern "C" int QX_API LoadDIBSectionIndirect(HDC dc, const void* image, DibSurface* surface) {
  if (surface == nullptr) return 0;
  return qx::LoadFromImage(dc, static_cast<const BYTE*>(image), 0, surface);
}

extern "C" int QX_API LoadDIBSection(HDC dc, const char* path, DibSurface* surface) {
  if (path == nullptr || surface == nullptr) return 0;
  const int file = _open(path, _O_RDONLY | _O_BINARY | _O_SEQUENTIAL);
  if (file == -1) return 0;
  const long length = _filelength(file);
  BYTE* buffer = length > 0 ? static_cast<BYTE*>(malloc(static_cast<size_t>(length))) : nullptr;
  if (length < 0 || (length > 0 && buffer == nullptr)) {
    _close(file);
    return 0;
  }
  int result = 0;
  if (length > 0 && _read(file, buffer, static_cast<unsigned>(length)) == length)
    result = qx::LoadFromImage(dc, buffer, static_cast<size_t>(length), surface);
  else
    memset(surface, 0, sizeof *surface);  // empty or unreadable: refused like a short file
  if (result == 0) DeleteBitmapData(surface);
  _close(file);
  free(buffer);
  return result;
}

extern "C" int QX_API BufferDIBSection(HDC dc, int width, int height, int bitCount,
                                       const RGBQUAD* colors, DibSurface* surface) {
  if (surface == nullptr) return 0;
  const WORD bits = static_cast<WORD>(bitCount);
  const WORD entries = qx::PaletteEntriesForBitCount(bits);
  const uint32_t infoSize = qx::kInfoHeaderSize + 4u * entries;
  surface->info = static_cast<BITMAPINFO*>(malloc(infoSize));
  if (surface->info == nullptr) return 0;

  BITMAPINFOHEADER& header = surface->info->bmiHeader;
  memset(&header, 0, sizeof header);
  header.biSize = qx::kInfoHeaderSize;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = bits;
  header.biCompression = BI_RGB;
  if (entries != 0 && colors != nullptr) memcpy(surface->info->bmiColors, colors, 4u * entries);

  void* pixels = nullptr;
  surface->bitmap =
      qx::gdi.CreateDIBSection(dc, surface->info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  if (surface->bitmap == nullptr || pixels == nullptr) {
    if (surface->bitmap != nullptr) qx::gdi.DeleteObject(surface->bitmap);
    free(surface->info);
    memset(surface, 0, sizeof *surface);
    return 0;
  }
  surface->pixels = static_cast<BYTE*>(pixels);
  surface->fileHeader.bfType = qx::kBmpMark;
  surface->fileHeader.bfReserved1 = 0;
  surface->fileHeader.bfReserved2 = 0;
  surface->fileHeader.bfOffBits = infoSize + qx::kFileHeaderSize;
  surface->fileHeader.bfSize =
      static_cast<DWORD>(BytesPerLine(&header)) * static_cast<DWORD>(height) + infoSize +
      qx::kFileHeaderSize;
  return qx::AttachSurfaceDC(dc, surface);
}

namespace {

size_t ReadLowLevel(void* context, uint64_t offset, void* to, size_t bytes) {
  const int file = *static_cast<const int*>(context);
  if (offset > 0x7FFFFFFF ||
      _lseek(file, static_cast<long>(offset), SEEK_SET) != static_cast<long>(offset))
    return 0;
  const int got = _read(file, to, static_cast<unsigned>(bytes));
  return got > 0 ? static_cast<size_t>(got) : 0;
}

}  // namespace

// The header block handed out here is never released by the library. A file
// that ends inside the header or colour table gives the missing bytes zero.
extern "C" int QX_API LoadBitmapInfo(const char* path, BITMAPINFO** info) {
  if (path == nullptr || info == nullptr) return 0;
  int file = _open(path, _O_RDONLY | _O_BINARY | _O_SEQUENTIAL);
  if (file == -1) return 0;
  BITMAPINFO* block = qx::ReadBitmapInfoFrom(qx::ByteSource{&ReadLowLevel, &file});
  _close(file);
  if (block == nullptr) return 0;
  *info = block;
  return 1;
}

extern "C" HBITMAP QX_API LoadBitmapImage(const char* name) {
  if (name == nullptr) return nullptr;
  HANDLE image = qx::user.LoadImageA(qx::kernel.GetModuleHandleA(nullptr), name, IMAGE_BITMAP, 0, 0,
                                     LR_CREATEDIBSECTION);
  if (image == nullptr)
    image = qx::user.LoadImageA(nullptr, name, IMAGE_BITMAP, 0, 0,
                                LR_CREATEDIBSECTION | LR_LOADFROMFILE);
  return static_cast<HBITMAP>(image);
}
