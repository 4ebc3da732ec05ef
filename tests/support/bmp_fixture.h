// Small BMP files and surfaces made by the tests themselves.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "qx_utility.h"

namespace qxtest {

// The bytes of a BMP file: 14-byte file header, 40-byte info header, colour
// table, pixel rows at bfOffBits. Fields can be edited before Bytes().
struct BmpImage {
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  std::vector<RGBQUAD> colors;
  std::vector<uint8_t> pixels;  // bottom-up rows, stride-padded
  uint32_t gap = 0;             // extra bytes between the table and the pixels

  // A bottom-up image whose pixel bytes follow a pattern seeded by `seed`.
  static BmpImage Make(int width, int height, int bitCount, uint32_t seed = 1);
  int Stride() const;
  std::vector<uint8_t> Bytes() const;
};

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadFile(const std::string& path);
bool FileExists(const std::string& path);

// A fresh path in this run's own temporary folder, which is removed with
// everything in it when the program ends.
std::string TempPath(const std::string& name);

bool IsAllZero(const DibSurface& surface);

// Deterministic byte pattern used by the fixtures.
uint8_t PatternByte(uint32_t seed, uint32_t index);

}  // namespace qxtest
