#pragma once
#include <stdint.h>

#include <string>
#include <vector>

namespace demo {

// Writes 8-bit RGB pixels (top-down rows) as a PNG file with stored deflate
// blocks: no compression library needed, any viewer opens it.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);

}  // namespace demo
