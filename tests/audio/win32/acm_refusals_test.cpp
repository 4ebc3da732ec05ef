// ACM refusals that leave something in the output they were given: a stream
// open and a driver add that fail after writing a handle. The library keeps
// no such handle, so nothing is closed or removed later.
#include <gtest/gtest.h>
#include <windows.h>
#include <mmreg.h>
#include <msacm.h>

#include <string>

#include "platform/acm.h"
#include "platform/override.h"
#include "qx_utility.h"
#include "tests/audio/win32/audio_files.h"

namespace {

using qx::ScopedOverride;

const HACMSTREAM kLeftStream = reinterpret_cast<HACMSTREAM>(0x5EED);
const HACMDRIVERID kLeftDriver = reinterpret_cast<HACMDRIVERID>(0x5EED);

MMRESULT ACMAPI RefusedOpen(LPHACMSTREAM s, HACMDRIVER, LPWAVEFORMATEX, LPWAVEFORMATEX,
                            LPWAVEFILTER, DWORD_PTR, DWORD_PTR, DWORD) {
  *s = kLeftStream;
  return ACMERR_NOTPOSSIBLE;
}
HINSTANCE offered = nullptr;  // the module the refused add was given
MMRESULT ACMAPI RefusedAdd(LPHACMDRIVERID id, HINSTANCE module, LPARAM, DWORD, DWORD) {
  offered = module;
  *id = kLeftDriver;
  return MMSYSERR_NOMEM;
}
int closes = 0, removes = 0;
// The left-behind handles are no one's: they are counted, never passed on.
MMRESULT ACMAPI CountClose(HACMSTREAM s, DWORD flags) {
  ++closes;
  return s == kLeftStream ? MMSYSERR_INVALHANDLE : acmStreamClose(s, flags);
}
MMRESULT ACMAPI CountRemove(HACMDRIVERID id, DWORD flags) {
  ++removes;
  return id == kLeftDriver ? MMSYSERR_INVALHANDLE : acmDriverRemove(id, flags);
}

TEST(AcmRefusals, NoStreamIsKeptFromARefusedOpen) {
  ScopedOverride open(qx::acm.acmStreamOpen, &RefusedOpen);
  ScopedOverride close(qx::acm.acmStreamClose, &CountClose);
  closes = 0;
  // IMA ADPCM, mono, 22050 Hz, 512-byte blocks of 1017 samples.
  IMAADPCMWAVEFORMAT ima = {};
  ima.wfx = {WAVE_FORMAT_IMA_ADPCM, 1, 22050, 11100, 512, 4, 2};
  ima.wSamplesPerBlock = 1017;
  WAVEFORMATEX pcm = {};
  DWORD bytes = 0;
  EXPECT_EQ(acm_BeginDecode(&ima.wfx, 0, 5120, &pcm, &bytes), 0);
  EXPECT_EQ(pcm.wFormatTag, WAVE_FORMAT_PCM) << "the suggestion came before the open";
  EXPECT_EQ(acm_EndDecode(), 0u);
  EXPECT_EQ(closes, 0) << "nothing to close";
}

TEST(AcmRefusals, ARefusedDriverIsFreedAndNothingIsRemoved) {
  char system[MAX_PATH];
  GetSystemDirectoryA(system, MAX_PATH);
  // A renamed copy: the system's own name would be swapped for the system's module.
  const std::string codec = qxtest::TempFolder("refused") + "qxrefused.acm";
  ASSERT_TRUE(CopyFileA((std::string(system) + "\\imaadp32.acm").c_str(), codec.c_str(), FALSE));
  ScopedOverride add(qx::acm.acmDriverAddA, &RefusedAdd);
  ScopedOverride remove(qx::acm.acmDriverRemove, &CountRemove);
  removes = 0;
  AcmDriverEntry entry = {};
  EXPECT_EQ(acm_AddDriver(codec.c_str(), "DriverProc", &entry), 0);
  EXPECT_NE(offered, nullptr) << "loaded and offered to ACM";
  EXPECT_EQ(entry.module, nullptr);
  EXPECT_EQ(entry.driverId, nullptr);
  EXPECT_EQ(GetModuleHandleA(codec.c_str()), nullptr) << "the module went again";
  EXPECT_EQ(removes, 0) << "no id to remove";
  EXPECT_TRUE(DeleteFileA(codec.c_str()));
}

}  // namespace
