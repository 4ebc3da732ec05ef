// Any bytes as a RIFF WAVE image: the chunk walk, bounded by the buffer and by
// the RIFF size alone (the image then sits in a buffer that holds what its RIFF
// size claims), reads nothing outside it and reports pieces that lie inside.
// Seeds: sox files (sox -n -r 8000 -c 1 -b 16 pcm16.wav synth 0.01 sine 440,
// then sox pcm16.wav -e ima-adpcm / ms-adpcm / a-law; an 8-bit stereo tone)
// and hand-built images: LIST with a pad byte and smpl, duplicated chunks, a
// 12-byte fmt, sizes past the end.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "audio/riff_walk.h"

static void Check(const uint8_t* image, size_t size, size_t available) {
  const void* format = nullptr;
  const void* data = nullptr;
  uint32_t samples = 0, dataSize = 0;
  qx::WalkWaveImage(image, available, {&format, &samples, &data, &dataSize});
  const uint8_t* end = image + size;
  if (format != nullptr && (static_cast<const uint8_t*>(format) < image + 20 ||
                            static_cast<const uint8_t*>(format) + qx::kMinFormatSize > end))
    abort();
  if (data != nullptr && static_cast<const uint8_t*>(data) + dataSize > end) abort();
  volatile uint8_t sum = 0;
  for (uint32_t i = 0; data != nullptr && i < dataSize; ++i)
    sum =
        static_cast<uint8_t>(sum + static_cast<const uint8_t*>(data)[i]);  // ASan checks the reach
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  std::vector<uint8_t> exact(bytes, bytes + size);
  Check(exact.data(), exact.size(), exact.size());
  // Bounded by the RIFF size only: a buffer as long as the RIFF chunk claims.
  if (size >= 8) {
    uint32_t riff;
    memcpy(&riff, bytes + 4, 4);
    // The 12-byte RIFF header is always read, whatever the RIFF size says.
    // In 64 bits: on a 32-bit build a RIFF size near 4 GiB would wrap.
    const uint64_t claimed = uint64_t{riff} + 8;
    const size_t whole =
        claimed < 12 ? 12 : static_cast<size_t>(claimed <= (1u << 20) ? claimed : 0);
    if (whole != 0) {
      std::vector<uint8_t> image(whole, 0);
      memcpy(image.data(), bytes, size < whole ? size : whole);
      Check(image.data(), image.size(), SIZE_MAX);
    }
  }
  return 0;
}
