// WAVE files walked chunk by chunk with reads and seeks: the last "fmt ",
// "fact", "data" and "smpl" chunk wins. Sizes that run past the end of the file
// are cut there, so no read or copy reaches beyond what the file holds.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "audio/riff_walk.h"
#include "platform/kernel.h"
#include "qx_utility.h"

namespace {

constexpr DWORD kSamplerReadSize = 60;  // sampler header + first loop record
constexpr DWORD kLoopStartAt = 44, kLoopEndAt = 48;

bool ReadBytes(HANDLE file, void* to, DWORD bytes) {
  DWORD got = 0;
  return qx::kernel.ReadFile(file, to, bytes, &got, nullptr) && got == bytes;
}

// Room for the format block: the body, and at least the 18-byte WAVEFORMATEX
// plus the cbSize it declares, so whoever reads it as a whole format (ACM)
// stays inside the copy. Bytes past the body are zero.
WAVEFORMATEX* CopyFormat(HANDLE file, DWORD bodySize) {
  const DWORD base = sizeof(WAVEFORMATEX);
  const DWORD room = bodySize > base ? bodySize : base;
  BYTE* block = static_cast<BYTE*>(calloc(1, room));
  if (block == nullptr || !ReadBytes(file, block, bodySize)) {
    free(block);
    return nullptr;
  }
  const DWORD whole = base + reinterpret_cast<WAVEFORMATEX*>(block)->cbSize;
  if (whole > room) {
    BYTE* longer = static_cast<BYTE*>(realloc(block, whole));
    if (longer == nullptr) {
      free(block);
      return nullptr;
    }
    memset(longer + room, 0, whole - room);
    block = longer;
  }
  return reinterpret_cast<WAVEFORMATEX*>(block);
}

// The file's length. A low word of 0xFFFFFFFF is also a length, so only an
// error set by the call itself marks a failure.
bool FileLength(HANDLE file, uint64_t* length) {
  DWORD high = 0;
  qx::kernel.SetLastError(NO_ERROR);
  const DWORD low = qx::kernel.GetFileSize(file, &high);
  if (low == INVALID_FILE_SIZE && qx::kernel.GetLastError() != NO_ERROR) return false;
  *length = (static_cast<uint64_t>(high) << 32) | low;
  return true;
}

}  // namespace

extern "C" int QX_API wav_CloseWaveForFile(WaveFile* wave) {
  if (wave == nullptr) return 0;
  free(wave->format);
  free(wave->data);
  if (wave->file != nullptr) qx::kernel.CloseHandle(wave->file);
  memset(wave, 0, sizeof *wave);
  return 0;
}

extern "C" int QX_API wav_OpenWaveForFile(const char* name, WaveFile* wave, int load) {
  if (wave == nullptr) return 0;
  wav_CloseWaveForFile(wave);
  HANDLE file = qx::kernel.CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  wave->file = file;

  uint64_t fileEnd = 0;
  uint32_t head[3];
  bool ok = FileLength(file, &fileEnd) && ReadBytes(file, head, sizeof head) &&
            head[0] == qx::FourCc("RIFF") && head[2] == qx::FourCc("WAVE");
  // The walk runs below RIFF size + 4, and never from 4 GiB on.
  const uint64_t riffEnd = ok ? static_cast<uint64_t>(head[1]) + 4 : 0;
  const uint64_t walkEnd = riffEnd < (1ull << 32) ? riffEnd : (1ull << 32);
  while (ok) {
    const uint64_t at = fl_GetFilePointer(file);
    uint32_t chunk[2];
    if (at >= walkEnd || !ReadBytes(file, chunk, sizeof chunk)) break;
    const uint64_t body = at + 8;
    const uint32_t size = chunk[1];
    const uint64_t left = fileEnd > body ? fileEnd - body : 0;
    const DWORD held = size <= left ? size : static_cast<DWORD>(left);  // cut at the file's end
    if (chunk[0] == qx::FourCc("fmt ")) {
      free(wave->format);
      wave->format = nullptr;
      ok = held >= qx::kMinFormatSize && (wave->format = CopyFormat(file, held)) != nullptr;
    } else if (chunk[0] == qx::FourCc("data")) {
      wave->dataSize = held;
      wave->dataOffset = static_cast<LONGLONG>(body);
      free(wave->data);
      wave->data = nullptr;
      if (load) {
        wave->data = malloc(held != 0 ? held : 1);
        ok = wave->data != nullptr && ReadBytes(file, wave->data, held);
      }
    } else if (chunk[0] == qx::FourCc("fact")) {
      DWORD count = 0;
      if (held >= qx::kFactSize && ReadBytes(file, &count, qx::kFactSize))
        wave->sampleCount = count;
    } else if (chunk[0] == qx::FourCc("smpl")) {
      BYTE sampler[kSamplerReadSize];
      const DWORD want = held < kSamplerReadSize ? held : kSamplerReadSize;
      if (ReadBytes(file, sampler, want) && want == kSamplerReadSize) {
        wave->loopStart = qx::ReadLe32(sampler + kLoopStartAt);
        wave->loopEnd = qx::ReadLe32(sampler + kLoopEndAt);
      }
    }
    if (ok) fl_SetFilePointer(file, static_cast<LONGLONG>(body + size + (size & 1u)));
  }
  if (!ok) {
    wav_CloseWaveForFile(wave);
    return 0;
  }
  if (load) {
    qx::kernel.CloseHandle(file);
    wave->file = nullptr;
  } else {
    fl_SetFilePointer(file, wave->dataOffset);
  }
  return 1;
}
