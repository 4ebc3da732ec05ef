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

// Entries of the record's info after its 40-byte header: the three colour
// masks of a BI_BITFIELDS header, then the colour table.
inline size_t InfoEntries(const BITMAPINFOHEADER& h) {
  return NumOfPalletColors(&h) + (h.biCompression == 3 ? 3u : 0u);
}

// Gives a file a header of `size` bytes (at most its own), of which its first
// `kept` bytes stay (the masks of a 124-byte header, kept 52, become those
// after a 40-byte one); the offsets follow.
inline void CutHeader(std::vector<uint8_t>& bytes, uint32_t size, uint32_t kept = 0) {
  uint32_t from;
  memcpy(&from, &bytes[14], 4);
  if (kept == 0) kept = size;
  bytes.erase(bytes.begin() + 14 + kept, bytes.begin() + 14 + from);
  memcpy(&bytes[14], &size, 4);
  uint32_t offBits;
  memcpy(&offBits, &bytes[10], 4);
  offBits -= from - kept;
  memcpy(&bytes[10], &offBits, 4);
  const uint32_t fileSize = static_cast<uint32_t>(bytes.size());
  memcpy(&bytes[2], &fileSize, 4);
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
