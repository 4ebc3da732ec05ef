// The one ACM conversion stream of the process: opened from a compressed
// format towards the PCM format ACM suggests, sized for the whole source and
// converted in one synchronous call. Every failure closes the stream.
#include <string.h>

#include "platform/acm.h"
#include "qx_utility.h"

namespace {

HACMSTREAM stream = nullptr;
ACMSTREAMHEADER header = {};  // cbStruct nonzero exactly while a conversion is set up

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
  if (sampleCount != 0 && src->wBitsPerSample >= 8) {
    bytes = sampleCount * dst->nBlockAlign;
  } else if (qx::acm.acmStreamSize(stream, srcBytes, &bytes, ACM_STREAMSIZEF_SOURCE) != 0) {
    acm_EndDecode();
    return 0;
  }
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
  return 1;
}
