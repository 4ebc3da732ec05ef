// RIFF WAVE chunks of an image in memory: the first "fmt ", "fact" and "data"
// chunk win (see WaveImageParts for an empty "data" chunk); everything else is
// stepped over with its pad byte. All positions are 64-bit, so no declared size can wrap them.
#include "audio/riff_walk.h"

namespace qx {

int WalkWaveImage(const uint8_t* image, size_t available, const WaveImageParts& parts) {
  if (parts.format != nullptr) *parts.format = nullptr;
  if (parts.sampleCount != nullptr) *parts.sampleCount = 0;
  if (parts.data != nullptr) *parts.data = nullptr;
  if (parts.dataSize != nullptr) *parts.dataSize = 0;
  if (image == nullptr || available < 12) return 0;
  if (ReadLe32(image) != FourCc("RIFF") || ReadLe32(image + 8) != FourCc("WAVE")) return 0;

  uint64_t end = 8 + static_cast<uint64_t>(ReadLe32(image + 4));
  if (end > available) end = available;
  uint64_t at = 12;
  while (at + 8 <= end) {
    const uint8_t* header = image + at;
    const uint32_t id = ReadLe32(header);
    const uint32_t size = ReadLe32(header + 4);
    const uint64_t body = at + 8;
    const uint64_t inside = end - body;  // body bytes the walk covers
    if (id == FourCc("fmt ")) {
      if (parts.format != nullptr && *parts.format == nullptr) {
        if (size < kMinFormatSize) return 0;
        // A format block that runs past the end is not handed out.
        if (size <= inside) *parts.format = image + body;
      }
    } else if (id == FourCc("data")) {
      const bool wantData = parts.data != nullptr && *parts.data == nullptr;
      const bool wantSize = parts.dataSize != nullptr && *parts.dataSize == 0;
      if (wantData || wantSize) {
        if (parts.data != nullptr) *parts.data = image + body;
        if (parts.dataSize != nullptr)
          *parts.dataSize = size <= inside ? size : static_cast<uint32_t>(inside);
      }
    } else if (id == FourCc("fact")) {
      // A body shorter than the value holds none; the file walk does the same.
      if (parts.sampleCount != nullptr && *parts.sampleCount == 0 && size >= kFactSize &&
          inside >= kFactSize)
        *parts.sampleCount = ReadLe32(image + body);
    }
    at = body + size + (size & 1u);
  }
  return 1;
}

}  // namespace qx
