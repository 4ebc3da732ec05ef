// Builds RIFF WAVE images chunk by chunk for the WAVE tests.
#pragma once
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

namespace qxtest {

class WaveImage {
 public:
  WaveImage() : bytes_{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'} {}

  // A chunk with its declared size (default: the body's) and its pad byte.
  WaveImage& Chunk(const char* id, const std::vector<uint8_t>& body, int64_t declared = -1) {
    Raw(id);
    Le32(static_cast<uint32_t>(declared < 0 ? body.size() : static_cast<uint64_t>(declared)));
    bytes_.insert(bytes_.end(), body.begin(), body.end());
    if (body.size() % 2 == 1 && declared < 0) bytes_.push_back(0);
    return *this;
  }
  WaveImage& Raw(const std::string& text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  // The finished image; the RIFF size counts what follows it unless given.
  std::vector<uint8_t> Bytes(int64_t riffSize = -1) const {
    std::vector<uint8_t> out = bytes_;
    const uint32_t size = static_cast<uint32_t>(riffSize < 0 ? out.size() - 8 : riffSize);
    memcpy(out.data() + 4, &size, 4);
    return out;
  }

  static std::vector<uint8_t> Le32s(std::initializer_list<uint32_t> values) {
    std::vector<uint8_t> out;
    for (uint32_t v : values)
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return out;
  }
  // A PCM format body: tag 1, channels, rate, 16 bits; `size` bytes (14-18+).
  static std::vector<uint8_t> PcmFormat(uint16_t channels, uint32_t rate, size_t size = 16) {
    std::vector<uint8_t> out(size < 18 ? 18 : size, 0);
    const uint16_t align = static_cast<uint16_t>(channels * 2), bits = 16, tag = 1;
    const uint32_t avg = rate * align;
    memcpy(&out[0], &tag, 2);
    memcpy(&out[2], &channels, 2);
    memcpy(&out[4], &rate, 4);
    memcpy(&out[8], &avg, 4);
    memcpy(&out[12], &align, 2);
    memcpy(&out[14], &bits, 2);
    out.resize(size);
    return out;
  }
  // A sampler chunk body of `size` bytes whose first loop runs start..end.
  static std::vector<uint8_t> Sampler(uint32_t start, uint32_t end, size_t size = 60) {
    std::vector<uint8_t> out(size, 0);
    if (size >= 52) {
      memcpy(&out[44], &start, 4);
      memcpy(&out[48], &end, 4);
    }
    return out;
  }

 private:
  void Le32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  std::vector<uint8_t> bytes_;
};

}  // namespace qxtest
