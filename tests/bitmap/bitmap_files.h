// The BMP files ImageMagick writes at build time (make_fixtures.sh), beside
// the test programs, and the colours a loaded record shows.
#pragma once
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "qx_utility.h"
#include "tests/support/program_folder.h"

namespace qxtest {

inline std::string BitmapFixture(const std::string& name) {
  return ProgramFolder() + "bitmap_fixtures" + kFolderSeparator + name;
}

// The file's own 40 bytes from offset 14 (its header, or the start of it).
inline BITMAPINFOHEADER FileHeaderOf(const std::vector<uint8_t>& file) {
  BITMAPINFOHEADER h{};
  if (file.size() >= 54) memcpy(&h, file.data() + 14, sizeof h);
  return h;
}

// The colour of pixel (x, y), counted from the top-left corner, of a loaded
// bottom-up record of 4, 8 or 24 bits, as 0xRRGGBB: a table entry for the
// palette depths.
inline uint32_t RecordColour(const DibSurface& s, int x, int y) {
  const BITMAPINFOHEADER& h = s.info->bmiHeader;
  const BYTE* row = s.pixels + static_cast<size_t>(BytesPerLine(&h)) * (h.biHeight - 1 - y);
  const BYTE* c;
  if (h.biBitCount == 24) {
    c = row + 3 * x;
  } else {
    const int index = h.biBitCount == 8 ? row[x] : (x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 15);
    c = reinterpret_cast<const BYTE*>(&s.info->bmiColors[index]);
  }
  return uint32_t{c[2]} << 16 | uint32_t{c[1]} << 8 | c[0];
}

// Palette forms of the fixtures and the plain 24-bit file of each picture.
struct PaletteFixture {
  const char* file;
  const char* reference;
  DWORD headerSize;  // the file's biSize
  WORD bits;
};
constexpr PaletteFixture kPaletteFixtures[] = {
    {"ramp_pal8_v3.bmp", "ramp_rgb24.bmp", 40, 8},
    {"ramp_pal8_v5.bmp", "ramp_rgb24.bmp", 124, 8},
    {"four_pal4_v5.bmp", "four_rgb24.bmp", 124, 4},
};

}  // namespace qxtest
