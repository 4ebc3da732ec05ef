// The RIFF WAVE chunk walk over an image in memory (portable core).
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace qx {

// What the walk found. Pointers point into the image; a null pointer or a zero
// count means the caller did not ask for that piece (see WalkWaveImage).
struct WaveImageParts {
  const void** format;    // body of the first "fmt " chunk
  uint32_t* sampleCount;  // first value of the first "fact" chunk that holds one
  // Body of the first "data" chunk; when dataSize is asked for too, a later
  // chunk replaces one of size 0, so it is the first with a nonzero size.
  const void** data;
  uint32_t* dataSize;  // the size of that chunk, cut to what the walk covers
};

// Walks the chunks of a RIFF WAVE image. `available` is the number of bytes
// that may be read from `image` (SIZE_MAX when only the RIFF size is known);
// the walk covers byte 12 up to the smaller of that and 8 + the RIFF size, and
// never reads a chunk header, a "fmt " body or a "fact" value past it. A "data"
// size is cut to what the walk covers. Every requested output is cleared
// first. Returns 1 for a RIFF WAVE image, 0 when it is not one (or shorter than
// 12 bytes) or when a "fmt " chunk shorter than 14 bytes is met while a format
// is asked for (outputs found before it stay set).
int WalkWaveImage(const uint8_t* image, size_t available, const WaveImageParts& parts);

// Little-endian 32-bit value at p, and the four-character code of a tag.
inline uint32_t ReadLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
constexpr uint32_t FourCc(const char (&tag)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(tag[0])) |
         static_cast<uint32_t>(static_cast<uint8_t>(tag[1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(tag[2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(tag[3])) << 24;
}

constexpr uint32_t kMinFormatSize = 14;  // a "fmt " body below this is refused
constexpr uint32_t kFactSize = 4;        // a "fact" body below this holds no sample count

}  // namespace qx
