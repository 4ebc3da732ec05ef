// AVI playback through the DLL loaded by name: the frame thread into a real
// window on the real clock, and a file opened, sought and closed through the
// real MCI video device.
#include <gtest/gtest.h>
#include <windows.h>
#include <digitalv.h>

#include <string>

#include "qx_utility.h"
#include "tests/host/host_dll.h"
#include "tests/support/bmp_fixture.h"
#include "tests/media/win32/avi_support.h"

namespace {

// The frame thread shows the fixture's frames in turn, keeps the last one on
// screen, stays on until stopped, and paints nothing after the stop.
TEST(AviHost, FrameThreadPlaysAFileIntoAWindow) {
  auto play = QX_PROC(AVIThreadPlayFile);
  auto isPlay = QX_PROC(AVIThreadIsPlay);
  auto stop = QX_PROC(AVIThreadStop);
  ASSERT_TRUE(play && isPlay && stop);
  avitest::Window window(60, 60, 96, 80);
  ASSERT_EQ(play(window.hwnd(), avitest::FixturePath("cinepak").c_str()), 1);
  EXPECT_EQ(isPlay(), 1);
  // Frames seen on screen in the 1.5 s after the start, in order.
  int last = -1, seen = 0;
  bool ordered = true;
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < 1500) {
    const int frame = avitest::BandFrame(avitest::ReadWindow(window.hwnd(), 64, 48), 8);
    if (frame >= 0 && frame != last) {
      ordered = ordered && frame > last;
      last = frame;
      ++seen;
    }
    Sleep(10);
  }
  EXPECT_TRUE(ordered);
  EXPECT_GE(seen, 2);
  EXPECT_EQ(last, 5);  // the last frame stays on screen
  EXPECT_EQ(isPlay(), 1);
  stop();
  EXPECT_EQ(isPlay(), 0);
  stop();  // a second stop does nothing
  window.Clear(RGB(0, 0, 0));
  Sleep(50);
  EXPECT_EQ(avitest::BandFrame(avitest::ReadWindow(window.hwnd(), 64, 48), 8), -1);
}

// A host that frees the library while the frame thread plays: the thread
// keeps the module loaded (its code runs on) and lets it go as it ends. A copy
// of the DLL under its own name is a module that nothing else holds.
TEST(AviHost, FreeingTheLibraryDuringPlaybackKeepsItUntilTheThreadEnds) {
  char dllPath[MAX_PATH];
  ASSERT_NE(GetModuleFileNameA(qxhost::Dll(), dllPath, MAX_PATH), 0u);
  const std::string copy = qxtest::TempPath("qx_held.dll");
  ASSERT_TRUE(CopyFileA(dllPath, copy.c_str(), FALSE));
  const char* const name = copy.c_str() + copy.find_last_of('\\') + 1;
  {
    avitest::Window window(60, 60, 96, 80);
    HMODULE dll = LoadLibraryA(copy.c_str());
    ASSERT_NE(dll, nullptr);
    const auto play = reinterpret_cast<decltype(&AVIThreadPlayFile)>(
        reinterpret_cast<void*>(GetProcAddress(dll, "AVIThreadPlayFile")));
    ASSERT_NE(play, nullptr);
    ASSERT_EQ(play(window.hwnd(), avitest::FixturePath("cinepak").c_str()), 1);
    FreeLibrary(dll);
    EXPECT_EQ(GetModuleHandleA(name), dll);  // still there: the thread holds it
    avitest::Pump(100);
    // The host loads it again (the same module, its playback still on) and stops.
    HMODULE again = LoadLibraryA(copy.c_str());
    EXPECT_EQ(again, dll);
    const auto stop = reinterpret_cast<decltype(&AVIThreadStop)>(
        reinterpret_cast<void*>(GetProcAddress(again, "AVIThreadStop")));
    ASSERT_NE(stop, nullptr);
    stop();
    FreeLibrary(again);
    EXPECT_EQ(GetModuleHandleA(name), nullptr);  // the thread's reference went with it
  }
  EXPECT_TRUE(DeleteFileA(copy.c_str()));
}

TEST(AviHost, MciOpensSeeksAndClosesAFile) {
  auto open = QX_PROC(mci_AVIOpenFile);
  auto seek = QX_PROC(mci_AVISeek);
  auto getId = QX_PROC(mci_AVIGetID);
  auto pause = QX_PROC(mci_AVIPause);
  auto close = QX_PROC(mci_AVICloseFile);
  ASSERT_TRUE(open && seek && getId && pause && close);
  avitest::Window parent(60, 60, 200, 150);
  ASSERT_EQ(open(parent.hwnd(), avitest::FixturePath("pal8").c_str(), 16, 32, MCI_FORMAT_FRAMES),
            1);
  EXPECT_NE(getId(), 0u);
  EXPECT_EQ(pause(), -1);  // nothing played
  EXPECT_EQ(seek(0, MCI_TO | MCI_WAIT, 2), 0u);
  POINT inside = {20, 36};
  HWND video = ChildWindowFromPointEx(parent.hwnd(), inside, CWP_SKIPINVISIBLE);
  ASSERT_NE(video, parent.hwnd());
  InvalidateRect(video, nullptr, FALSE);
  avitest::Pump(60);
  EXPECT_EQ(avitest::BandFrame(avitest::ReadWindow(video, 64, 48), 8), 2);
  EXPECT_EQ(close(parent.hwnd()), TRUE);
  EXPECT_FALSE(IsWindow(video));
  EXPECT_EQ(close(parent.hwnd()), FALSE);
}

}  // namespace
