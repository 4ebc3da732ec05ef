// Audio exports as a host calls them: the 12-byte MixerControlRef comes back
// through a hidden pointer that the caller pops; the idle states of the
// decoder and the fade answer through the DLL.
#include <gtest/gtest.h>
#include <windows.h>

#include "qx_utility.h"
#include "tests/host/host_dll.h"
#include "tests/support/wave_image.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/bad_arguments.h"

namespace {

using qxtest::CaseFolder;

// The call is written in assembly so that the stack pointer can be measured around it, which a
// plain C++ call would hide. Four 4-byte pushes, right to left with the hidden result pointer
// last, put 16 bytes on the stack.
TEST(AudioHost, LookupResultComesBackThroughTheCallersPointer) {
  auto lookup = QX_PROC(mixer_GetMixCntlInfo);
  ASSERT_NE(lookup, nullptr);
  MixerControlRef ref;
  // Filling the record with 0x5A proves that the nulls checked below were written by the callee
  // and were not there beforehand.
  memset(&ref, 0x5A, sizeof ref);
  int moved = -1;
  void* returned = nullptr;
  // No mixer is open in this program: three nulls.
  asm volatile(
      "mov %%esp, %%esi\n\t"
      "push %[control]\n\t"
      "push %[source]\n\t"
      "push %[destination]\n\t"
      "push %[result]\n\t"
      "call *%[fn]\n\t"
      "add $16, %%esp\n\t"
      "sub %%esp, %%esi"
      : "=&S"(moved), "=a"(returned)
      : [result] "r"(&ref), [destination] "i"(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS),
        [source] "i"(QX_MIXER_DESTINATION_ITSELF), [control] "i"(MIXERCONTROL_CONTROLTYPE_VOLUME),
        [fn] "r"(lookup)
      : "ecx", "edx", "memory", "cc");
  // The assembly keeps the old stack pointer in esi, drops 16 bytes after the call and subtracts.
  // A callee that popped the hidden pointer itself would leave the stack pointer 4 bytes too high,
  // and moved would be -4.
  EXPECT_EQ(moved, 0);
  // The callee must also give the hidden pointer back in eax, because a caller may read the result
  // through the returned address.
  EXPECT_EQ(returned, &ref);
  EXPECT_EQ(ref.line, nullptr);
  EXPECT_EQ(ref.lineControls, nullptr);
  EXPECT_EQ(ref.control, nullptr);
  DWORD value = 0;
  // The null record, now passed by value as the first argument, must be refused with 0.
  EXPECT_EQ(QX_PROC(mixer_MixCntlParam)(ref, 4, &value, 0), 0);
}

TEST(AudioHost, WaveFormatThroughTheDll) {
  WAVEFORMATEX f;
  // Two channels of 16 bits make a frame of 2 * 16 / 8 = 4 bytes, and 4 * 44100 gives the 176400
  // bytes a second that the call returns.
  EXPECT_EQ(QX_PROC(wav_SetWaveFormat)(2, 16, 44100, &f), 176400u);
  EXPECT_EQ(f.nBlockAlign, 4);
  // This test begins no fade and no decode, so these calls pin the idle answers: 1 from the fade
  // query, 0 from the wait and 0 from ending a decode.
  EXPECT_EQ(QX_PROC(mixer_IsValueFade)(), 1);
  EXPECT_EQ(QX_PROC(mixer_ValueFadeWait)(20), 0);
  EXPECT_EQ(QX_PROC(acm_EndDecode)(), 0u);
}


// ---- Bad arguments ----

// A RIFF WAVE image: 8-bit mono PCM at 8000 Hz, four samples.
std::vector<uint8_t> WaveImage() {
  // Tag, channels, rate, bytes a second, frame size, bits; little-endian.
  const std::vector<uint8_t> format = {WAVE_FORMAT_PCM, 0, 1, 0, 0x40, 0x1F, 0, 0,
                                       0x40, 0x1F, 0, 0, 1, 0, 8, 0};
  // The qualified name is needed: inside this function a plain WaveImage would name the function
  // itself, not the chunk builder.
  return qxtest::WaveImage().Chunk("fmt ", format).Chunk("data", {0x80, 0x90, 0x70, 0x80}).Bytes();
}

TEST(BadArguments, Audio) {
  ASSERT_NE(qxhost::Dll(), nullptr);
  // The first argument lists the named cases. The second, at the end, writes sound.wav, which the
  // wav_OpenWaveForFile case needs so that the null record is the only thing wrong with its call.
  qxtest::RunBadArguments({
      {"acm_BeginDecode: null formats and outputs", [](const CaseFolder&) {
        WAVEFORMATEX pcm{};
        QX_PROC(wav_SetWaveFormat)(1, 8, 8000, &pcm);
        WAVEFORMATEX dst{};
        DWORD bytes = 0;
        EXPECT_EQ(QX_PROC(acm_BeginDecode)(nullptr, 4, 4, &dst, &bytes), 0);
        EXPECT_EQ(QX_PROC(acm_BeginDecode)(&pcm, 4, 4, nullptr, &bytes), 0);
        EXPECT_EQ(QX_PROC(acm_BeginDecode)(&pcm, 4, 4, &dst, nullptr), 0);
        EXPECT_EQ(QX_PROC(acm_BeginDecode)(nullptr, 0, 0, nullptr, nullptr), 0);
        // Zero sizes with valid pointers may be accepted or refused; the case only asks that the
        // call returns. The acm_EndDecode that follows closes a stream if one was opened.
        QX_PROC(acm_BeginDecode)(&pcm, 0, 0, &dst, &bytes);
        QX_PROC(acm_EndDecode)();
      }},
      {"acm_Decode: null buffers, with and without a stream", [](const CaseFolder&) {
        // Ending any decode first makes sure that the next call meets no open stream.
        QX_PROC(acm_EndDecode)();
        EXPECT_EQ(QX_PROC(acm_Decode)(nullptr, nullptr), 0);
        WAVEFORMATEX pcm{}, dst{};
        QX_PROC(wav_SetWaveFormat)(1, 8, 8000, &pcm);
        DWORD bytes = 0;
        BYTE in[4] = {0x80, 0x80, 0x80, 0x80}, out[64];
        // Side 0 passes a null output, side 1 a null input, and side 2 both buffers as the control
        // that must give 1. A new stream is begun for each side, and a side whose stream does not
        // open is passed over.
        for (int side = 0; side < 3; ++side)
          if (QX_PROC(acm_BeginDecode)(&pcm, 4, 4, &dst, &bytes) == 1) {
            EXPECT_EQ(QX_PROC(acm_Decode)(side == 1 ? nullptr : in, side == 0 ? nullptr : out),
                      side == 2 ? 1 : 0);
            QX_PROC(acm_EndDecode)();
          }
      }},
      {"acm_AddDriver, acm_RemoveDriver: null names and entries, invalid handles",
          [](const CaseFolder& f) {
            AcmDriverEntry entry{};
            EXPECT_EQ(QX_PROC(acm_AddDriver)(nullptr, nullptr, &entry), 0);
            EXPECT_EQ(QX_PROC(acm_AddDriver)(f.Missing().c_str(), "DriverProc", &entry), 0);
            // The module exists here, so the null entry name is what must cause the refusal.
            EXPECT_EQ(QX_PROC(acm_AddDriver)("kernel32.dll", nullptr, &entry), 0);
            EXPECT_EQ(entry.module, nullptr);
            EXPECT_EQ(entry.driverId, nullptr);
            EXPECT_EQ(QX_PROC(acm_AddDriver)(f.Missing().c_str(), "DriverProc", nullptr), 0);
            EXPECT_EQ(QX_PROC(acm_AddDriver)("kernel32.dll", "NoSuchEntry", nullptr), 0);
            QX_PROC(acm_RemoveDriver)(nullptr);
            AcmDriverEntry bad{reinterpret_cast<HMODULE>(0x1234), reinterpret_cast<HACMDRIVERID>(0x5678)};
            QX_PROC(acm_RemoveDriver)(&bad);
            // Handles that name nothing must still be cleared from the entry, so that a second
            // removal would find it empty.
            EXPECT_EQ(bad.module, nullptr);
            EXPECT_EQ(bad.driverId, nullptr);
          }},
      {"acm_ScanDrivers: null path and entry name", [](const CaseFolder& f) {
        QX_PROC(acm_ScanDrivers)(nullptr, nullptr);
        QX_PROC(acm_ScanDrivers)(nullptr, "DriverProc");
        EXPECT_EQ(QX_PROC(acm_ScanDrivers)(f.Path("x").c_str(), nullptr), 0);
        // A match that does not load, with a null entry name. (An empty path
        // would search the current drive's root; the ACM tests script that.)
        qxtest::WriteFile(f.Path("x.acm"), {0});
        // The one-byte file matches the search but cannot load as a module, and the expected
        // answer is still 1.
        EXPECT_EQ(QX_PROC(acm_ScanDrivers)(f.Path("").c_str(), nullptr), 1);
        DeleteFileA(f.Path("x.acm").c_str());
        QX_PROC(acm_FreeDrivers)();
      }},
      {"wav_SetWaveFormat: null format, zero and negative numbers", [](const CaseFolder&) {
        EXPECT_EQ(QX_PROC(wav_SetWaveFormat)(1, 8, 8000, nullptr), 0u);
        WAVEFORMATEX format{};
        QX_PROC(wav_SetWaveFormat)(0, 0, 0, &format);
        QX_PROC(wav_SetWaveFormat)(-1, -8, 0xFFFFFFFFu, &format);
        QX_PROC(wav_SetWaveFormat)(INT_MIN, INT_MIN, 8000, &format);
      }},
      {"wav_ParseWaveResource: null image and outputs", [](const CaseFolder&) {
        const std::vector<uint8_t> image = WaveImage();
        // Each output is optional: a good image parses with 1 even when the caller asks for
        // nothing back.
        EXPECT_EQ(QX_PROC(wav_ParseWaveResource)(image.data(), nullptr, nullptr, nullptr, nullptr), 1);
        const WAVEFORMATEX* format = nullptr;
        DWORD count = 0, size = 0;
        const void* data = nullptr;
        QX_PROC(wav_ParseWaveResource)(nullptr, &format, &count, &data, &size);
        QX_PROC(wav_ParseWaveResource)(nullptr, nullptr, nullptr, nullptr, nullptr);
      }},
      {"wav_GetWaveForResource: null and invalid modules, null names", [](const CaseFolder&) {
        const WAVEFORMATEX* format = nullptr;
        DWORD count = 0, size = 0;
        const void* data = nullptr;
        // Win32 resource calls take a null module as the running program, so the null case looks
        // for a name that is absent there.
        for (HMODULE module : {HMODULE{}, reinterpret_cast<HMODULE>(qxtest::kBadHandle)}) {
          EXPECT_EQ(QX_PROC(wav_GetWaveForResource)(module, nullptr, &format, &count, &data, &size), 0);
          EXPECT_EQ(QX_PROC(wav_GetWaveForResource)(module, "NOSUCH", nullptr, nullptr, nullptr,
                                                     nullptr),
                    0);
        }
      }},
      {"wav_OpenWaveForFile: null name and record", [](const CaseFolder& f) {
        WaveFile wave;
        const WaveFile zero{};
        for (int load : {0, 1}) {
          // The record is zeroed again for both load modes, so that the comparisons show a failed
          // open leaving nothing behind in it.
          memset(&wave, 0, sizeof wave);
          EXPECT_EQ(QX_PROC(wav_OpenWaveForFile)(nullptr, &wave, load), 0);
          EXPECT_EQ(memcmp(&wave, &zero, sizeof wave), 0);
          EXPECT_EQ(QX_PROC(wav_OpenWaveForFile)(f.Missing().c_str(), &wave, load), 0);
          EXPECT_EQ(memcmp(&wave, &zero, sizeof wave), 0);
          EXPECT_EQ(QX_PROC(wav_OpenWaveForFile)(f.Path("sound.wav").c_str(), nullptr, load), 0);
          EXPECT_EQ(QX_PROC(wav_OpenWaveForFile)(nullptr, nullptr, load), 0);
        }
      }},
      {"wav_CloseWaveForFile: null record, invalid handle", [](const CaseFolder&) {
        EXPECT_EQ(QX_PROC(wav_CloseWaveForFile)(nullptr), 0);
        WaveFile wave{};
        wave.file = qxtest::kBadHandle;
        EXPECT_EQ(QX_PROC(wav_CloseWaveForFile)(&wave), 0);
        const WaveFile zero{};
        // The close reports 0 for the bad handle but must still empty the record.
        EXPECT_EQ(memcmp(&wave, &zero, sizeof wave), 0);
      }},
      {"mixer_OpenDevice: null and invalid windows, no such device", [](const CaseFolder&) {
        EXPECT_EQ(QX_PROC(mixer_OpenDevice)(nullptr, 9999), 0);
        EXPECT_EQ(QX_PROC(mixer_OpenDevice)(qxtest::kBadWindow, 0xFFFFFFFFu), 0);
        // Device 0 may or may not exist on the machine, so the result is not checked and the close
        // follows either way.
        QX_PROC(mixer_OpenDevice)(qxtest::kBadWindow, 0);
        QX_PROC(mixer_CloseDevice)();
      }},
      {"mixer_MixCntlParam: null references and details", [](const CaseFolder&) {
        DWORD value = 0;
        const MixerControlRef none{};
        EXPECT_EQ(QX_PROC(mixer_MixCntlParam)(none, 4, nullptr, 0), 0);
        EXPECT_EQ(QX_PROC(mixer_MixCntlParam)(none, 4, &value, 1), 0);
        EXPECT_EQ(QX_PROC(mixer_MixCntlParam)(none, 0, &value, 0), 0);
        // The calls inside need a real mixer; without one the case ends after the refusals above.
        if (QX_PROC(mixer_OpenDevice)(nullptr, 0) == 1) {
          EXPECT_EQ(QX_PROC(mixer_MixCntlParam)(none, 4, &value, 0), 0);
          const MixerControlRef volume = QX_PROC(mixer_GetMixCntlInfo)(
              MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, QX_MIXER_DESTINATION_ITSELF,
              MIXERCONTROL_CONTROLTYPE_VOLUME);
          // A mixer need not have a speaker volume control, and the lookup then gives a null
          // control.
          if (volume.control != nullptr) {
            QX_PROC(mixer_MixCntlParam)(volume, 4, nullptr, 0);
            QX_PROC(mixer_MixCntlParam)(volume, 0, &value, 0);
          }
        }
        QX_PROC(mixer_CloseDevice)();
      }},
      {"mixer_ValueFadeBegin: null request", [](const CaseFolder&) {
        EXPECT_EQ(QX_PROC(mixer_ValueFadeBegin)(nullptr), nullptr);
        // Ending a fade when the null request started none must simply return.
        QX_PROC(mixer_ValueFadeEnd)();
      }},
  },
                          [](const CaseFolder& f) { qxtest::WriteFile(f.Path("sound.wav"), WaveImage()); });
}

}  // namespace
