// ACM decoding of WAVE files as writers elsewhere leave them, made from sox's
// files: formats no codec can take (a zero block alignment kills the host
// inside the platform's codecs), "fact" chunks that hold no sample count of
// the data, and destinations the conversion does not fill.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/acm.h"
#include "platform/override.h"
#include "qx_utility.h"
#include "tests/support/wave_image.h"
#include "tests/audio/win32/audio_files.h"

namespace {

using qx::ScopedOverride;
using qxtest::Fixture;

// A sox file rebuilt from its own "fmt " and "data" chunks: the format edited,
// and a "fact" chunk of `fact` bytes when given.
std::vector<uint8_t> Rebuilt(const char* file, void (*edit)(WAVEFORMATEX*),
                             const std::vector<uint8_t>& fact) {
  const std::vector<uint8_t> in = qxtest::ReadFile(Fixture(file));
  std::vector<uint8_t> format, data;
  for (size_t at = 12; at + 8 <= in.size();) {
    uint32_t size;
    memcpy(&size, &in[at + 4], 4);
    const std::vector<uint8_t> body(in.begin() + at + 8, in.begin() + at + 8 + size);
    if (memcmp(&in[at], "fmt ", 4) == 0) format = body;
    if (memcmp(&in[at], "data", 4) == 0) data = body;
    at += 8 + size + (size & 1);
  }
  format.resize(format.size() < 18 ? 18 : format.size());
  if (edit != nullptr) edit(reinterpret_cast<WAVEFORMATEX*>(format.data()));
  qxtest::WaveImage image;
  image.Chunk("fmt ", format);
  if (!fact.empty()) image.Chunk("fact", fact);
  return image.Chunk("data", data).Bytes();
}

// Opens the bytes as a WAVE file (loaded), as a host does.
class WaveOnDisk {
 public:
  explicit WaveOnDisk(const std::vector<uint8_t>& bytes) : path_(qxtest::TempPath("outside.wav")) {
    qxtest::WriteFile(path_, bytes);
    opened_ = wav_OpenWaveForFile(path_.c_str(), &wave_, 1) == 1 && wave_.format != nullptr;
  }
  ~WaveOnDisk() {
    wav_CloseWaveForFile(&wave_);
    remove(path_.c_str());
  }
  bool opened() const { return opened_; }
  WaveFile& wave() { return wave_; }

 private:
  std::string path_;
  WaveFile wave_ = {};
  bool opened_ = false;
};

int suggestCalls = 0;
MMRESULT ACMAPI CountingSuggest(HACMDRIVER d, LPWAVEFORMATEX src, LPWAVEFORMATEX dst, DWORD size,
                                DWORD flags) {
  ++suggestCalls;
  return ::acmFormatSuggest(d, src, dst, size, flags);
}

void SetSamplesPerBlock(WAVEFORMATEX* f, WORD samples) {
  memcpy(reinterpret_cast<BYTE*>(f) + sizeof(WAVEFORMATEX), &samples, 2);
}

// Each damaged format is refused before ACM sees it, and dst is left alone;
// the same file undamaged decodes. (Given to ACM, the zero block alignments
// and the MS ADPCM block of no samples end the process with a division by
// zero, and a zero average rate of PCM with an assertion.)
TEST(AcmOutsideFiles, FormatsNoCodecCanTakeAreRefusedBeforeAcm) {
  ScopedOverride suggest(qx::acm.acmFormatSuggest, &CountingSuggest);
  const struct {
    const char* what;
    const char* file;
    void (*edit)(WAVEFORMATEX*);
  } cases[] = {
      {"IMA ADPCM, block alignment 0", "ima_mono.wav", [](WAVEFORMATEX* f) { f->nBlockAlign = 0; }},
      {"MS ADPCM, block alignment 0", "msadpcm_mono.wav", [](WAVEFORMATEX* f) { f->nBlockAlign = 0; }},
      {"PCM, block alignment 0", "tone_mono.wav", [](WAVEFORMATEX* f) { f->nBlockAlign = 0; }},
      {"a-law, no channels", "alaw_mono.wav", [](WAVEFORMATEX* f) { f->nChannels = 0; }},
      {"IMA ADPCM, rate 0", "ima_mono.wav", [](WAVEFORMATEX* f) { f->nSamplesPerSec = 0; }},
      {"PCM, average rate 0", "tone_mono.wav", [](WAVEFORMATEX* f) { f->nAvgBytesPerSec = 0; }},
      {"MS ADPCM, no samples a block", "msadpcm_mono.wav",
       [](WAVEFORMATEX* f) { SetSamplesPerBlock(f, 0); }},
      {"IMA ADPCM, no extra bytes", "ima_mono.wav", [](WAVEFORMATEX* f) { f->cbSize = 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool damaged : {false, true}) {
      WaveOnDisk file(Rebuilt(c.file, damaged ? c.edit : nullptr, {}));
      ASSERT_TRUE(file.opened());
      WAVEFORMATEX pcm;
      memset(&pcm, 0x3C, sizeof pcm);
      DWORD bytes = 77;
      suggestCalls = 0;
      const int begun = acm_BeginDecode(file.wave().format, 0, file.wave().dataSize, &pcm, &bytes);
      EXPECT_EQ(begun, damaged ? 0 : 1);
      EXPECT_EQ(suggestCalls, damaged ? 0 : 1);
      if (damaged) {
        EXPECT_EQ(bytes, 77u);
        EXPECT_EQ(pcm.wFormatTag, 0x3C3C);
      } else {
        std::vector<uint8_t> out(bytes);
        EXPECT_EQ(acm_Decode(file.wave().data, out.data()), 1);
      }
      EXPECT_EQ(acm_EndDecode(), 0u);
    }
  }
}

// Decodes a loaded file with its own "fact" count; the bytes and the result.
struct Decode {
  int result = 0;
  DWORD bytes = 0;
  std::vector<uint8_t> out;
};
Decode DecodeWave(WaveFile& wave, uint8_t fill = 0xCD) {
  Decode d;
  WAVEFORMATEX pcm;
  if (acm_BeginDecode(wave.format, wave.sampleCount, wave.dataSize, &pcm, &d.bytes) == 1) {
    d.out.assign(d.bytes, fill);
    d.result = acm_Decode(wave.data, d.out.data());
  }
  acm_EndDecode();
  return d;
}

// "fact" chunks found in the wild: the data's byte count of a PCM file,
// GoldWave's "FILT" text, and a count of half the data. Each file plays
// whole, at the size of its data, as sox decodes it.
TEST(AcmOutsideFiles, FactValuesThatAreNoCountOfTheDataAreNotTrusted) {
  const std::vector<uint8_t> tone = qxtest::ReadFile(Fixture("tone_mono.wav"));
  const std::vector<uint8_t> alawPcm = qxtest::ReadFile(Fixture("alaw_mono.sox.raw"));
  ASSERT_FALSE(alawPcm.empty());
  const struct {
    const char* what;
    const char* file;
    std::vector<uint8_t> fact;
  } cases[] = {
      {"PCM, byte count", "tone_mono.wav", qxtest::WaveImage::Le32s({22050})},
      {"a-law, FILT text", "alaw_mono.wav", {'F', 'I', 'L', 'T', ' ', 'v', '1', 0}},
      {"a-law, half the count", "alaw_mono.wav", qxtest::WaveImage::Le32s({11025 / 2})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WaveOnDisk file(Rebuilt(c.file, nullptr, c.fact));
    ASSERT_TRUE(file.opened());
    ASSERT_NE(file.wave().sampleCount, 0u);
    const Decode d = DecodeWave(file.wave());
    ASSERT_EQ(d.result, 1);
    if (strcmp(c.file, "tone_mono.wav") == 0) {
      // PCM to PCM: the destination is the data itself.
      ASSERT_GE(tone.size(), d.bytes);
      EXPECT_EQ(d.bytes, file.wave().dataSize);
      EXPECT_EQ(memcmp(d.out.data(), file.wave().data, d.bytes), 0);
    } else {
      EXPECT_EQ(d.bytes, alawPcm.size());
      EXPECT_TRUE(d.out == alawPcm);
    }
  }
}

MMRESULT ACMAPI HalfConvert(HACMSTREAM s, LPACMSTREAMHEADER h, DWORD flags) {
  const MMRESULT r = ::acmStreamConvert(s, h, flags);
  h->cbDstLengthUsed /= 2;  // as a codec that wrote only half
  return r;
}
MMRESULT ACMAPI EightBitSuggest(HACMDRIVER, LPWAVEFORMATEX src, LPWAVEFORMATEX dst, DWORD, DWORD) {
  *dst = WAVEFORMATEX{WAVE_FORMAT_PCM, src->nChannels, src->nSamplesPerSec, src->nSamplesPerSec,
                      src->nChannels, 8, 0};
  return 0;
}

// Destination bytes the conversion did not write reach the host as silence,
// not as what its buffer held: a count one sample past the data, a codec that
// writes short, and an 8-bit destination, whose silence is 0x80.
TEST(AcmOutsideFiles, BytesTheConversionDidNotWriteAreSilence) {
  const std::vector<uint8_t> alawPcm = qxtest::ReadFile(Fixture("alaw_mono.sox.raw"));
  {
    WaveOnDisk file(Rebuilt("alaw_mono.wav", nullptr, qxtest::WaveImage::Le32s({11025 + 1})));
    ASSERT_TRUE(file.opened());
    const Decode d = DecodeWave(file.wave());
    ASSERT_EQ(d.result, 1);
    ASSERT_EQ(d.bytes, alawPcm.size() + 2);
    EXPECT_EQ(memcmp(d.out.data(), alawPcm.data(), alawPcm.size()), 0);
    EXPECT_EQ(d.out[d.bytes - 2], 0);
    EXPECT_EQ(d.out[d.bytes - 1], 0);
  }
  ScopedOverride convert(qx::acm.acmStreamConvert, &HalfConvert);
  for (bool eightBits : {false, true}) {
    SCOPED_TRACE(eightBits ? "8-bit destination" : "16-bit destination");
    WaveOnDisk file(qxtest::ReadFile(Fixture("tone_mono.wav")));
    ASSERT_TRUE(file.opened());
    Decode d;
    if (eightBits) {
      ScopedOverride suggest(qx::acm.acmFormatSuggest, &EightBitSuggest);
      d = DecodeWave(file.wave());
    } else {
      d = DecodeWave(file.wave());
    }
    ASSERT_EQ(d.result, 1);
    ASSERT_GT(d.bytes, 2u);
    const uint8_t silence = eightBits ? 0x80 : 0;
    size_t stale = 0;
    for (size_t i = d.bytes / 2; i < d.bytes; ++i) stale += d.out[i] != silence;
    EXPECT_EQ(stale, 0u);
    EXPECT_NE(d.out[d.bytes / 4], silence);  // the written half is the tone
  }
}

}  // namespace
