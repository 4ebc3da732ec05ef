// Audio exports as a host calls them: the 12-byte MixerControlRef comes back
// through a hidden pointer that the caller pops; the idle states of the
// decoder and the fade answer through the DLL.
#include <gtest/gtest.h>
#include <windows.h>

#include "qx_utility.h"
#include "tests/host/host_dll.h"

namespace {

TEST(AudioHost, LookupResultComesBackThroughTheCallersPointer) {
  auto lookup = QX_PROC(mixer_GetMixCntlInfo);
  ASSERT_NE(lookup, nullptr);
  MixerControlRef ref;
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
  EXPECT_EQ(moved, 0);
  EXPECT_EQ(returned, &ref);
  EXPECT_EQ(ref.line, nullptr);
  EXPECT_EQ(ref.lineControls, nullptr);
  EXPECT_EQ(ref.control, nullptr);
  DWORD value = 0;
  EXPECT_EQ(QX_PROC(mixer_MixCntlParam)(ref, 4, &value, 0), 0);
}

TEST(AudioHost, WaveFormatThroughTheDll) {
  WAVEFORMATEX f;
  EXPECT_EQ(QX_PROC(wav_SetWaveFormat)(2, 16, 44100, &f), 176400u);
  EXPECT_EQ(f.nBlockAlign, 4);
  EXPECT_EQ(QX_PROC(mixer_IsValueFade)(), 1);
  EXPECT_EQ(QX_PROC(mixer_ValueFadeWait)(20), 0);
  EXPECT_EQ(QX_PROC(acm_EndDecode)(), 0u);
}

}  // namespace
