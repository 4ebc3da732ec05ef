// PCM formats and WAVE images in memory: a module's "WAVE" resources and any
// RIFF image the host holds, walked in place by the core chunk walk.
#include <stdint.h>

#include "audio/riff_walk.h"
#include "platform/kernel.h"
#include "qx_utility.h"

namespace {

int ParseImage(const void* image, size_t available, const WAVEFORMATEX** format, DWORD* sampleCount,
               const void** data, DWORD* dataSize) {
  const qx::WaveImageParts parts = {reinterpret_cast<const void**>(format),
                                    reinterpret_cast<uint32_t*>(sampleCount), data,
                                    reinterpret_cast<uint32_t*>(dataSize)};
  return qx::WalkWaveImage(static_cast<const uint8_t*>(image), available, parts);
}

}  // namespace

extern "C" DWORD QX_API wav_SetWaveFormat(int channels, int bits, DWORD samplesPerSec,
                                          WAVEFORMATEX* format) {
  if (format == nullptr) return 0;
  const WORD ch = static_cast<WORD>(channels), bitCount = static_cast<WORD>(bits);
  format->wFormatTag = WAVE_FORMAT_PCM;
  format->nChannels = ch;
  format->nSamplesPerSec = samplesPerSec;
  format->nBlockAlign =
      static_cast<WORD>(unsigned{ch} * bitCount / 8);  // 65535 x 65535 overflows int
  format->nAvgBytesPerSec = format->nBlockAlign * samplesPerSec;
  format->wBitsPerSample = bitCount;
  format->cbSize = 0;
  return format->nAvgBytesPerSec;
}

// The image's only bound is its own RIFF size.
extern "C" int QX_API wav_ParseWaveResource(const void* image, const WAVEFORMATEX** format,
                                            DWORD* sampleCount, const void** data,
                                            DWORD* dataSize) {
  return ParseImage(image, SIZE_MAX, format, sampleCount, data, dataSize);
}

// A resource also bounds the walk by its size, so a RIFF size or a "data" size
// that claims more than the resource holds reads nothing past it.
extern "C" int QX_API wav_GetWaveForResource(HMODULE module, const char* name,
                                             const WAVEFORMATEX** format, DWORD* sampleCount,
                                             const void** data, DWORD* dataSize) {
  HRSRC found = qx::kernel.FindResourceA(module, name, "WAVE");
  if (found == nullptr) return 0;
  HGLOBAL loaded = qx::kernel.LoadResource(module, found);
  if (loaded == nullptr) return 0;
  const void* image = qx::kernel.LockResource(loaded);
  if (image == nullptr) return 0;
  const DWORD size = qx::kernel.SizeofResource(module, found);
  return ParseImage(image, size, format, sampleCount, data, dataSize) == 1 ? 1 : 0;
}
