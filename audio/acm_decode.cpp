// The one ACM conversion stream of the process: opened from a compressed
// format towards the PCM format ACM suggests, sized for the whole source and
// converted in one synchronous call. Every failure closes the stream; formats
// no codec can take safely never reach ACM.
#include <stdint.h>
#include <string.h>

#include "platform/acm.h"
#include "qx_utility.h"

namespace {

HACMSTREAM stream = nullptr;
ACMSTREAMHEADER header = {};  // cbStruct nonzero exactly while a conversion is set up
BYTE silence = 0;             // the destination's silent byte: 0x80 for 8-bit PCM

// True for a source format a codec can be given: the platform's codecs divide
// by its block alignment and rates, and the two ADPCM codecs by the samples of
// a block, with no check of their own. wBitsPerSample is not checked: some
// formats carry 0 there.
bool UsableFormat(const WAVEFORMATEX* format) {
  if (format->nChannels == 0 || format->nSamplesPerSec == 0 || format->nAvgBytesPerSec == 0 ||
      format->nBlockAlign == 0)
    return false;
  if (format->wFormatTag != WAVE_FORMAT_ADPCM && format->wFormatTag != WAVE_FORMAT_IMA_ADPCM)
    return true;
  WORD samplesPerBlock = 0;  // the first extra field of both
  if (format->cbSize < sizeof samplesPerBlock) return false;
  memcpy(&samplesPerBlock, reinterpret_cast<const BYTE*>(format) + sizeof(WAVEFORMATEX),
         sizeof samplesPerBlock);
  return samplesPerBlock != 0;
}

// The destination size: ACM's for the source bytes, or the size of the sample
// count ("fact", sources of 8 bits or more) when that lies within one source
// block's output of it. A count further off is not a count of this data (text,
// a byte count, another file's count) and the host would play or miss what its
// size says.
MMRESULT DestinationBytes(const WAVEFORMATEX* src, const WAVEFORMATEX* dst, DWORD sampleCount,
                          DWORD srcBytes, DWORD* bytes) {
  DWORD converted = 0;
  const MMRESULT sized =
      qx::acm.acmStreamSize(stream, srcBytes, &converted, ACM_STREAMSIZEF_SOURCE);
  if (sized != 0) return sized;
  *bytes = converted;
  if (sampleCount == 0 || src->wBitsPerSample < 8) return 0;
  DWORD block = 0;
  if (qx::acm.acmStreamSize(stream, src->nBlockAlign, &block, ACM_STREAMSIZEF_SOURCE) != 0 ||
      block < dst->nBlockAlign)
    block = dst->nBlockAlign;
  const uint64_t counted = uint64_t{sampleCount} * dst->nBlockAlign;
  const uint64_t apart = counted > converted ? counted - converted : converted - counted;
  if (counted <= 0xFFFFFFFFu && apart <= block) *bytes = static_cast<DWORD>(counted);
  return 0;
}

}  // namespace

extern "C" MMRESULT QX_API acm_EndDecode(void) {
  if (header.cbStruct != 0) {
    qx::acm.acmStreamUnprepareHeader(stream, &header, 0);
    memset(&header, 0, sizeof header);
  }
  if (stream == nullptr) return 0;
  const MMRESULT closed = qx::acm.acmStreamClose(stream, 0);
  stream = nullptr;
  return closed;
}

extern "C" int QX_API acm_BeginDecode(const WAVEFORMATEX* src, DWORD sampleCount, DWORD srcBytes,
                                      WAVEFORMATEX* dst, DWORD* dstBytes) {
  acm_EndDecode();
  if (src == nullptr || dst == nullptr || dstBytes == nullptr) return 0;
  if (!UsableFormat(src)) return 0;  // refused before any codec sees it
  memset(dst, 0, sizeof(WAVEFORMATEX));
  dst->wFormatTag = WAVE_FORMAT_PCM;
  // The casts drop the const the platform's declarations lack; ACM only reads src.
  WAVEFORMATEX* source = const_cast<WAVEFORMATEX*>(src);
  HACMSTREAM opened = nullptr;  // kept only once ACM has opened it
  if (qx::acm.acmFormatSuggest(nullptr, source, dst, sizeof(WAVEFORMATEX),
                               ACM_FORMATSUGGESTF_WFORMATTAG) != 0 ||
      qx::acm.acmStreamOpen(&opened, nullptr, source, dst, nullptr, 0, 0,
                            ACM_STREAMOPENF_NONREALTIME) != 0)
    return 0;
  stream = opened;
  DWORD bytes = 0;
  if (DestinationBytes(src, dst, sampleCount, srcBytes, &bytes) != 0) {
    acm_EndDecode();
    return 0;
  }
  silence = dst->wFormatTag == WAVE_FORMAT_PCM && dst->wBitsPerSample == 8 ? 0x80 : 0;
  *dstBytes = bytes;
  header.cbStruct = sizeof header;
  header.fdwStatus = 0;
  header.cbSrcLength = srcBytes;
  header.cbDstLength = bytes;
  return 1;
}

extern "C" int QX_API acm_Decode(void* src, void* dst) {
  if (src == nullptr || dst == nullptr) {  // refused as ACM refuses: the stream closes
    acm_EndDecode();
    return 0;
  }
  header.pbSrc = static_cast<LPBYTE>(src);
  header.pbDst = static_cast<LPBYTE>(dst);
  if (qx::acm.acmStreamPrepareHeader(stream, &header, 0) != 0 ||
      qx::acm.acmStreamConvert(stream, &header, ACM_STREAMCONVERTF_BLOCKALIGN) != 0) {
    acm_EndDecode();
    memset(&header, 0, sizeof header);  // also the buffers of a decode without a begin
    return 0;
  }
  // What the conversion did not write would reach the host as whatever the
  // buffer held before: it plays as silence instead.
  if (header.cbDstLengthUsed < header.cbDstLength)
    memset(header.pbDst + header.cbDstLengthUsed, silence,
           header.cbDstLength - header.cbDstLengthUsed);
  return 1;
}
