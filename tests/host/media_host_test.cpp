// The MIDI sequencer, its port menu and CD audio through qx_utility.dll loaded
// by name: not-open values, a real sequencer open, status and close, the real
// menu, and the CD open refused without a drive.
#include <gtest/gtest.h>
#include <windows.h>

#include "qx_utility.h"
#include "tests/host/host_dll.h"
#include "tests/support/bad_arguments.h"
#include "tests/support/midi_file.h"

namespace {

using qxtest::CaseFolder;

// The DLL is loaded once per process and stays loaded, so these values hold only while no earlier
// test has left a sequencer or CD device open. That is why the other tests here close what they
// open.
TEST(MediaDll, NothingOpenAnswersTheNotOpenValues) {
  EXPECT_EQ(-1, QX_PROC(mid_Pause)());
  EXPECT_EQ(0, QX_PROC(mid_Play)(nullptr));
  EXPECT_EQ(0u, QX_PROC(mid_GetDeviceID)());
  EXPECT_EQ(1, QX_PROC(cd_Tray)(1));
  EXPECT_EQ(-1, QX_PROC(cd_GetNumberOfTracks)());
  EXPECT_EQ(0, QX_PROC(cd_IsPlaying)(1));
  EXPECT_EQ(0u, QX_PROC(cd_GetDeviceID)());
}

// The device ID shows the state at each stage: non-zero after the open, 0 again after the close.
// The mode is asked before any play call, so an open but idle sequencer must answer 0.
TEST(MediaDll, SequencerOpensAFileAnswersItsModeAndCloses) {
  qxtest::MidiFile file("qx_media_host_test.mid");
  ASSERT_EQ(1, QX_PROC(mid_OpenDevice)(file.Path()));
  EXPECT_NE(0u, QX_PROC(mid_GetDeviceID)());
  EXPECT_EQ(0, QX_PROC(mid_IsPlaying)(1));
  EXPECT_EQ(0u, QX_PROC(mid_CloseDevice)());
  EXPECT_EQ(0u, QX_PROC(mid_GetDeviceID)());
  EXPECT_EQ(-1, QX_PROC(mid_Pause)());  // closed answers as not open
}

// The system's MIDI output count, asked of winmm as the DLL does.
int MidiOutputs() {
  HMODULE winmm = LoadLibraryA("winmm.dll");
  // The pointer is good only while winmm stays loaded, so the count is taken before FreeLibrary. A
  // missing export gives -1, which keeps it apart from 0, a valid count on a system without MIDI
  // outputs.
  auto count = reinterpret_cast<UINT(WINAPI*)()>(
      reinterpret_cast<void*>(GetProcAddress(winmm, "midiOutGetNumDevs")));
  const int n = count != nullptr ? static_cast<int>(count()) : -1;
  FreeLibrary(winmm);
  return n;
}

TEST(MediaDll, PortMenuStartsWithTheMapperAndASeparator) {
  const int outputs = MidiOutputs();
  ASSERT_GE(outputs, 0);
  HMENU menu = QX_PROC(mid_CreateMIDIMenu)(700);
  ASSERT_NE(nullptr, menu);
  // The mapper and the separator take two places and each output adds one, so a system with no
  // outputs still has a menu of 2 items.
  EXPECT_EQ(2 + outputs, GetMenuItemCount(menu));
  char text[32] = {};
  GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ("MIDI Mapper", text);
  // The number passed to mid_CreateMIDIMenu is the command ID of the first item, here 700.
  EXPECT_EQ(700u, GetMenuItemID(menu, 0));
  EXPECT_NE(0u, GetMenuState(menu, 1, MF_BYPOSITION) & MF_SEPARATOR);
  // The menu belongs to no window, so nothing else would destroy it.
  DestroyMenu(menu);
}

// This passes only on a machine without a CD drive; the refused open must also leave the device ID
// at 0.
TEST(MediaDll, CdOpenRefusesWithoutADrive) {
  EXPECT_EQ(0, QX_PROC(cd_OpenDevice)(0));
  EXPECT_EQ(0u, QX_PROC(cd_GetDeviceID)());
}


// ---- Bad arguments ----

TEST(BadArguments, MidiAndCd) {
  ASSERT_NE(qxhost::Dll(), nullptr);
  qxtest::RunBadArguments({
      {"mid_OpenDevice, mid_Play: null and missing names, null and invalid windows",
          [](const CaseFolder& f) {
            EXPECT_EQ(QX_PROC(mid_OpenDevice)(nullptr), 0);
            // Closing after each attempt keeps a device that did open from changing what the next
            // call meets.
            QX_PROC(mid_CloseDevice)();
            QX_PROC(mid_OpenDevice)("");
            QX_PROC(mid_CloseDevice)();
            EXPECT_EQ(QX_PROC(mid_OpenDevice)(f.Missing().c_str()), 0);
            EXPECT_EQ(QX_PROC(mid_Play)(nullptr), 0);
            EXPECT_EQ(QX_PROC(mid_Play)(qxtest::kBadWindow), 0);
            QX_PROC(mid_CloseDevice)();
          }},
      {"cd_*: null buffers and outputs, null and invalid windows, nothing open", [](const CaseFolder&) {
        char buffer[8] = {};
        // Each call has one bad argument: first a null buffer with a usable size, then a real
        // buffer with size 0.
        EXPECT_EQ(QX_PROC(cd_GetDiscID)(nullptr, 16), 0);
        EXPECT_EQ(QX_PROC(cd_GetDiscID)(buffer, 0), 0);
        EXPECT_EQ(QX_PROC(cd_GetLength)(1, nullptr, nullptr), 0);
        EXPECT_EQ(QX_PROC(cd_GetLength)(-1, nullptr, nullptr), 0);
        EXPECT_EQ(QX_PROC(cd_GetPosition)(nullptr, nullptr, nullptr), 0);
        EXPECT_EQ(QX_PROC(cd_Play)(nullptr, 1, 0, 0), 0);
        EXPECT_EQ(QX_PROC(cd_Play)(qxtest::kBadWindow, -1, -1, -1), 0);
        EXPECT_EQ(QX_PROC(cd_PlayEx)(qxtest::kBadWindow, 0, 0), 0);
      }},
  });
}

}  // namespace
