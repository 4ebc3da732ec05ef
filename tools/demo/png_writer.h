#pragma once
#include <stdint.h>

#include <string>
#include <vector>

namespace demo {

// Writes 8-bit RGB pixels (top-down rows) as a compressed PNG file.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);

}  // namespace demo
