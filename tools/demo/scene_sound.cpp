// The typical sound: the host makes a short tone, has the system's ACM
// compress it into an IMA ADPCM WAVE file (the host's own work), then opens
// that file with wav_OpenWaveForFile, decodes it with the acm_ exports, writes
// the PCM as a WAVE file and, when there is a mixer, fades the master volume
// with mixer_ValueFadeBegin while it watches the control. The sheet shows the
// source and decoded waveforms and the volume against time.
#include <windows.h>
// The ACM headers need the Windows types first.
#include <math.h>
#include <mmreg.h>
#include <msacm.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "tools/demo/demo_host.h"

namespace demo {
namespace {

constexpr DWORD kRate = 22050;
constexpr int kW = 320, kH = 120;

// Writes the RIFF header, the fmt chunk, a fact chunk for formats other than PCM, then the data.
// The sampleCount goes only into the fact chunk, so callers with PCM pass 0. Returns false when
// the file cannot be opened or closed.
bool WriteWave(const char* path, const WAVEFORMATEX& format, DWORD sampleCount, const void* data,
               DWORD dataSize) {
  FILE* f = fopen(path, "wb");
  if (f == nullptr) return false;
  // The cbSize extra bytes are read from directly behind the structure, so `format` must refer to
  // a block that holds them, as formatBlock does in CompressToIma.
  const DWORD fmtSize = sizeof(WAVEFORMATEX) + format.cbSize;
  const bool fact = format.wFormatTag != WAVE_FORMAT_PCM;
  // Counts everything after the size field itself. For the PCM tone that is 4 + 8 + 18 + 8 + 26460
  // = 26498; a fact chunk adds 12.
  const DWORD riffSize = 4 + 8 + fmtSize + (fmtSize & 1) + (fact ? 12 : 0) + 8 + dataSize;
  auto put32 = [f](DWORD v) { fwrite(&v, 4, 1, f); };
  fwrite("RIFF", 4, 1, f);
  put32(riffSize);
  fwrite("WAVEfmt ", 8, 1, f);
  put32(fmtSize);
  fwrite(&format, fmtSize, 1, f);
  if (fmtSize & 1) fputc(0, f);
  if (fact) {
    fwrite("fact", 4, 1, f);
    put32(4);
    put32(sampleCount);
  }
  fwrite("data", 4, 1, f);
  put32(dataSize);
  fwrite(data, 1, dataSize, f);
  // Closing flushes the buffered bytes, so a disk error at that point also counts as failure.
  return fclose(f) == 0;
}

// The host's compression through the system's ACM: PCM to IMA ADPCM.
bool CompressToIma(const WAVEFORMATEX& pcm, const std::vector<int16_t>& samples, const char* path) {
  // The block is larger than WAVEFORMATEX because an ADPCM format carries extra bytes after it;
  // acmFormatSuggest is told the full size.
  std::vector<BYTE> formatBlock(64, 0);
  WAVEFORMATEX* ima = reinterpret_cast<WAVEFORMATEX*>(formatBlock.data());
  ima->wFormatTag = WAVE_FORMAT_IMA_ADPCM;
  WAVEFORMATEX source = pcm;
  // Only the format tag is fixed by the flag; the ACM fills in the other fields to suit the
  // source.
  if (acmFormatSuggest(nullptr, &source, ima, static_cast<DWORD>(formatBlock.size()),
                       ACM_FORMATSUGGESTF_WFORMATTAG) != 0)
    return false;
  HACMSTREAM stream = nullptr;
  // The non-realtime flag also admits a codec that cannot promise to convert as fast as the sound
  // plays.
  if (acmStreamOpen(&stream, nullptr, &source, ima, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) !=
      0)
    return false;
  const DWORD srcBytes = static_cast<DWORD>(samples.size() * 2);
  DWORD dstBytes = 0;
  acmStreamSize(stream, srcBytes, &dstBytes, ACM_STREAMSIZEF_SOURCE);
  std::vector<BYTE> out(dstBytes);
  ACMSTREAMHEADER h = {};
  h.cbStruct = sizeof h;
  h.pbSrc = reinterpret_cast<LPBYTE>(const_cast<int16_t*>(samples.data()));
  h.cbSrcLength = srcBytes;
  h.pbDst = out.data();
  h.cbDstLength = dstBytes;
  // Converts whole blocks only. The output may be shorter than the estimate in dstBytes, so
  // cbDstLengthUsed decides how much is written.
  bool ok = acmStreamPrepareHeader(stream, &h, 0) == 0 &&
            acmStreamConvert(stream, &h, ACM_STREAMCONVERTF_BLOCKALIGN) == 0;
  if (ok) acmStreamUnprepareHeader(stream, &h, 0);
  acmStreamClose(stream, 0);
  return ok &&
         WriteWave(path, *ima, static_cast<DWORD>(samples.size()), out.data(), h.cbDstLengthUsed);
}

// Waveforms on a dark ground: each trace is drawn as a line through its
// samples from `from`, `count` samples across the frame.
struct Trace {
  // Borrowed, not owned: the vector must outlive the DrawWaves call.
  const std::vector<int16_t>* samples;
  BYTE r, g, b;
};

// Draws the traces into a buffer of its own, then Paint copies that to the surface over the ground
// and the axis. Where traces cross, the later one wins.
void DrawWaves(DibSurface& s, const std::vector<Trace>& traces, size_t from, size_t count,
               size_t window = 0) {
  // Three zero bytes mean "no ink here", so a pure black trace would not show.
  std::vector<BYTE> ink(static_cast<size_t>(kW) * kH * 3, 0);
  // Maps a sample to a row with 4 rows of margin: 0 gives 60, 32767 gives 5 and -32768 gives 116,
  // so the index into `ink` stays within the frame.
  auto row = [](int v) { return kH / 2 - v * (kH / 2 - 4) / 32768; };
  for (const Trace& t : traces) {
    const std::vector<int16_t>& v = *t.samples;
    for (int x = 0; x < kW; ++x) {
      // A column covers the samples from i to next. With 13230 samples over 320 columns that is
      // about 41 each; with 220 samples, neighbouring columns can share one.
      const size_t i = from + count * x / kW, next = from + count * (x + 1) / kW;
      // Ends a trace that runs out of samples. In the overview of the tone this leaves the last
      // column empty, as next is then 13230, the size itself.
      if (next >= v.size()) break;
      // Rows grow downwards, so lo is the upper end of the stroke. Starting from both ends of the
      // column joins it to the next one.
      int lo = row(v[i]), hi = row(v[next]);
      // Every sample of the column, and at least `window` samples (a period
      // of the tone in the overviews), so peaks show in narrow columns.
      const size_t last = std::min(v.size() - 1, std::max(next, i + window));
      for (size_t k = i; k <= last; ++k) {
        lo = std::min(lo, row(v[k]));
        hi = std::max(hi, row(v[k]));
      }
      for (int y = lo; y <= hi; ++y) {
        BYTE* p = &ink[(static_cast<size_t>(y) * kW + x) * 3];
        p[0] = t.b;
        p[1] = t.g;
        p[2] = t.r;
      }
    }
  }
  Paint(s, [&](int x, int y, BYTE* p) {
    const BYTE* q = &ink[(static_cast<size_t>(y) * kW + x) * 3];
    const bool axis = y == kH / 2;
    const bool any = q[0] | q[1] | q[2];
    p[0] = any ? q[0] : (axis ? 70 : 24);
    p[1] = any ? q[1] : (axis ? 70 : 24);
    p[2] = any ? q[2] : (axis ? 70 : 28);
  });
}

}  // namespace

void SceneSound(DemoHost& host) {
  auto setFormat = host.Proc<decltype(&wav_SetWaveFormat)>("wav_SetWaveFormat");
  auto openWave = host.Proc<decltype(&wav_OpenWaveForFile)>("wav_OpenWaveForFile");
  auto closeWave = host.Proc<decltype(&wav_CloseWaveForFile)>("wav_CloseWaveForFile");
  auto beginDecode = host.Proc<decltype(&acm_BeginDecode)>("acm_BeginDecode");
  auto decode = host.Proc<decltype(&acm_Decode)>("acm_Decode");
  auto endDecode = host.Proc<decltype(&acm_EndDecode)>("acm_EndDecode");
  auto openMixer = host.Proc<decltype(&mixer_OpenDevice)>("mixer_OpenDevice");
  auto closeMixer = host.Proc<decltype(&mixer_CloseDevice)>("mixer_CloseDevice");
  auto lookup = host.Proc<decltype(&mixer_GetMixCntlInfo)>("mixer_GetMixCntlInfo");
  auto param = host.Proc<decltype(&mixer_MixCntlParam)>("mixer_MixCntlParam");
  auto fadeBegin = host.Proc<decltype(&mixer_ValueFadeBegin)>("mixer_ValueFadeBegin");
  auto fadeEnd = host.Proc<decltype(&mixer_ValueFadeEnd)>("mixer_ValueFadeEnd");
  auto isFade = host.Proc<decltype(&mixer_IsValueFade)>("mixer_IsValueFade");

  host.BeginSheet("sound.png", "ACM decoding, WAVE files and a mixer fade");
  // A 0.6 s tone: 440 Hz falling to 220 Hz, with a soft attack and release.
  WAVEFORMATEX pcm;
  setFormat(1, 16, kRate, &pcm);
  // Multiplies before dividing, so the count is exact: 22050 * 6 / 10 = 13230 samples.
  std::vector<int16_t> tone(kRate * 6 / 10);
  double phase = 0;
  for (size_t i = 0; i < tone.size(); ++i) {
    const double t = static_cast<double>(i) / tone.size();
    // The phase is summed step by step so that the falling frequency causes no jumps in the wave.
    // Halfway, at t = 0.5, the step is that of 330 Hz.
    phase += 2 * 3.14159265358979 * (440.0 - 220.0 * t) / kRate;
    // Rises over the first tenth and falls over the last fifth: t = 0.05 and t = 0.9 both give
    // 0.5.
    const double envelope = t < 0.1 ? t / 0.1 : (t > 0.8 ? (1 - t) / 0.2 : 1.0);
    tone[i] = static_cast<int16_t>(26000 * envelope * sin(phase));
  }
  if (!WriteWave("tone_source.wav", pcm, 0, tone.data(), static_cast<DWORD>(tone.size() * 2)) ||
      !CompressToIma(pcm, tone, "tone_ima.wav"))
    DemoHost::Fail("the system's ACM could not compress the tone");
  printf("wrote tone_source.wav\nwrote tone_ima.wav\n");

  WaveFile wave = {};
  if (openWave("tone_ima.wav", &wave, 1) != 1 || wave.format == nullptr)
    DemoHost::Fail("wav_OpenWaveForFile failed");
  WAVEFORMATEX decodedFormat;
  DWORD decodedBytes = 0;
  // Fills in the output format and the byte count that sizes the buffer below. It works from the
  // format in `wave`, which stays open until decoding has ended.
  if (beginDecode(wave.format, wave.sampleCount, wave.dataSize, &decodedFormat, &decodedBytes) != 1)
    DemoHost::Fail("acm_BeginDecode failed");
  // The spare sample makes room for an odd byte count, which the halving would round down; the
  // resize after decoding drops it again.
  std::vector<int16_t> decoded(decodedBytes / 2 + 1);
  if (decode(wave.data, decoded.data()) != 1) DemoHost::Fail("acm_Decode failed");
  endDecode();
  decoded.resize(decodedBytes / 2);
  closeWave(&wave);
  if (!WriteWave("tone_decoded.wav", decodedFormat, 0, decoded.data(), decodedBytes))
    DemoHost::Fail("cannot write tone_decoded.wav");
  printf("wrote tone_decoded.wav\n");

  DibSurface s;
  host.NewSurface(&s, kW, kH);
  const Trace source = {&tone, 120, 220, 255}, result = {&decoded, 255, 200, 90};
  // A window of 22050 / 200 = 110 samples spans a full period even at 220 Hz, about 100 samples,
  // so each column reaches the peaks.
  DrawWaves(s, {source}, 0, tone.size(), kRate / 200);
  host.AddFrame(s, "source tone, 16-bit PCM, 0.6 s");
  DrawWaves(s, {result}, 0, tone.size(), kRate / 200);
  host.AddFrame(s, "IMA ADPCM decoded by acm_Decode");
  std::vector<int16_t> difference(decoded.size());
  // Stops at the shorter of the two signals; the rest of `difference` stays 0. The product is
  // computed as int and then clamped: an error of 100 is drawn as 1600, and one of 2048 or more is
  // cut to 32767.
  for (size_t i = 0; i < decoded.size() && i < tone.size(); ++i)
    difference[i] = static_cast<int16_t>(std::clamp((decoded[i] - tone[i]) * 16, -32768, 32767));
  const Trace error = {&difference, 140, 255, 140};
  DrawWaves(s, {source, result, error}, kRate / 4, kRate / 100);  // 10 ms from 0.25 s
  host.AddFrame(s, "10 ms: decoded over source; 16 x error");

  // The fade: master volume 65535 -> 0 over 600 ms, sampled as it runs.
  std::vector<std::pair<DWORD, DWORD>> samples;  // (ms, value)
  if (openMixer(nullptr, 0) == 1) {
    const MixerControlRef volume =
        lookup(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, QX_MIXER_DESTINATION_ITSELF,
               MIXERCONTROL_CONTROLTYPE_VOLUME);
    DWORD saved = 0, full = 65535;
    // The order matters: the user's volume must be read into `saved` before full volume is set, or
    // there would be nothing to restore.
    if (volume.control != nullptr && param(volume, 4, &saved, 0) == 1 &&
        param(volume, 4, &full, 1) == 1) {
      const FadeRequest request = {MIXERLINE_COMPONENTTYPE_DST_SPEAKERS,
                                   QX_MIXER_DESTINATION_ITSELF,
                                   MIXERCONTROL_CONTROLTYPE_VOLUME,
                                   600,
                                   0,
                                   0};
      const DWORD start = GetTickCount();
      if (fadeBegin(&request) != nullptr) {
        for (;;) {
          // The state is asked before the value is read, so the last sample is taken after the
          // fade has reported its end and the curve includes the final level.
          const bool running = isFade() == 1;
          DWORD value = 0;
          param(volume, 4, &value, 0);
          samples.push_back({GetTickCount() - start, value});
          if (!running) break;
          Sleep(10);
        }
        fadeEnd();
      }
      // Runs even when the fade did not start, because the volume has been set to full by then.
      param(volume, 4, &saved, 1);
    }
    closeMixer();
  }
  // The added 1 keeps the divisor above zero and the last dot inside the frame: a last sample at
  // 609 ms gives span 610 and px = 4 + 311 = 315.
  const DWORD span = samples.empty() ? 1 : samples.back().first + 1;
  Paint(s, [&](int x, int y, BYTE* p) {
    p[0] = p[1] = 24;
    p[2] = 28;
    if (y == kH - 5 || x == 4) p[0] = p[1] = p[2] = 70;
    for (const auto& v : samples) {
      // The time is widened to 64 bits before it is multiplied, so the product cannot overflow.
      const int px = 4 + static_cast<int>(static_cast<uint64_t>(v.first) * (kW - 8) / span);
      // Full volume, 65535, lands on row 5 and zero on row 115, the axis.
      const int py = kH - 5 - static_cast<int>(v.second * (kH - 10) / 65535);
      // Each sample becomes a dot of 3 x 3 pixels.
      if (abs(px - x) <= 1 && abs(py - y) <= 1) {
        p[0] = 120;
        p[1] = 255;
        p[2] = 140;
      }
    }
  });
  host.AddFrame(s, samples.empty()
                       ? "no mixer: no fade"
                       : "master volume during the fade (" + std::to_string(span) + " ms)");
  host.Free(&s);
}

}  // namespace demo
