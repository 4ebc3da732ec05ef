// AVI playback through the DLL loaded by name: the frame thread into a real
// window on the real clock, and a file opened, sought and closed through the
// real MCI video device.
#include <gtest/gtest.h>
#include <windows.h>
#include <digitalv.h>

#include <string>

#include "qx_utility.h"
#include "tests/host/host_dll.h"
#include "tests/support/bad_arguments.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/avi_support.h"

namespace {

using qxtest::CaseFolder;

// The frame thread shows the fixture's frames in turn, keeps the last one on
// screen, stays on until stopped, and paints nothing after the stop.
TEST(AviHost, FrameThreadPlaysAFileIntoAWindow) {
  auto play = QX_PROC(AVIThreadPlayFile);
  auto isPlay = QX_PROC(AVIThreadIsPlay);
  auto stop = QX_PROC(AVIThreadStop);
  ASSERT_TRUE(play && isPlay && stop);
  qxtest::Window window(60, 60, 96, 80);
  ASSERT_EQ(play(window.hwnd(), qxtest::FixturePath("cinepak").c_str()), 1);
  EXPECT_EQ(isPlay(), 1);
  // Frames seen on screen in the 1.5 s after the start, in order.
  int last = -1, seen = 0;
  bool ordered = true;
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < 1500) {
    const int frame = qxtest::BandFrame(qxtest::ReadWindow(window.hwnd(), 64, 48), 8);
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
  EXPECT_EQ(qxtest::BandFrame(qxtest::ReadWindow(window.hwnd(), 64, 48), 8), -1);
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
    qxtest::Window window(60, 60, 96, 80);
    HMODULE dll = LoadLibraryA(copy.c_str());
    ASSERT_NE(dll, nullptr);
    const auto play = reinterpret_cast<decltype(&AVIThreadPlayFile)>(
        reinterpret_cast<void*>(GetProcAddress(dll, "AVIThreadPlayFile")));
    ASSERT_NE(play, nullptr);
    ASSERT_EQ(play(window.hwnd(), qxtest::FixturePath("cinepak").c_str()), 1);
    FreeLibrary(dll);
    EXPECT_EQ(GetModuleHandleA(name), dll);  // still there: the thread holds it
    qxtest::Pump(100);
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
  qxtest::Window parent(60, 60, 200, 150);
  ASSERT_EQ(open(parent.hwnd(), qxtest::FixturePath("pal8").c_str(), 16, 32, MCI_FORMAT_FRAMES),
            1);
  EXPECT_NE(getId(), 0u);
  EXPECT_EQ(pause(), -1);  // nothing played
  EXPECT_EQ(seek(0, MCI_TO | MCI_WAIT, 2), 0u);
  POINT inside = {20, 36};
  HWND video = ChildWindowFromPointEx(parent.hwnd(), inside, CWP_SKIPINVISIBLE);
  ASSERT_NE(video, parent.hwnd());
  InvalidateRect(video, nullptr, FALSE);
  qxtest::Pump(60);
  EXPECT_EQ(qxtest::BandFrame(qxtest::ReadWindow(video, 64, 48), 8), 2);
  EXPECT_EQ(close(parent.hwnd()), TRUE);
  EXPECT_FALSE(IsWindow(video));
  EXPECT_EQ(close(parent.hwnd()), FALSE);
}


// ---- Bad arguments ----

TEST(BadArguments, Avi) {
  ASSERT_NE(qxhost::Dll(), nullptr);
  qxtest::RunBadArguments({
      {"mci_AVIOpenFile, mci_AVICloseFile: null and missing names, null and invalid windows",
          [](const CaseFolder& f) {
            EXPECT_EQ(QX_PROC(mci_AVIOpenFile)(nullptr, f.Missing().c_str(), 0, 0, MCI_FORMAT_FRAMES),
                      0);
            EXPECT_EQ(QX_PROC(mci_AVIOpenFile)(qxtest::kBadWindow, f.Missing().c_str(), -5, -5, 0), 0);
            QX_PROC(mci_AVIOpenFile)(nullptr, nullptr, 0, 0, MCI_FORMAT_FRAMES);
            QX_PROC(mci_AVICloseFile)(nullptr);
            EXPECT_EQ(QX_PROC(mci_AVICloseFile)(nullptr), 0);
            EXPECT_EQ(QX_PROC(mci_AVICloseFile)(qxtest::kBadWindow), 0);
          }},
      {"mci_AVIPlay, mci_AVIPlayArea, mci_AVIsPlay, mci_AVIStep: bad windows and counts, nothing open",
          [](const CaseFolder&) {
            QX_PROC(mci_AVIPlay)(nullptr, 0, 0);
            QX_PROC(mci_AVIPlay)(qxtest::kBadWindow, 0, 1);
            QX_PROC(mci_AVIPlayArea)(nullptr, 0, 0, 0, 0);
            QX_PROC(mci_AVIPlayArea)(qxtest::kBadWindow, 5, 0, 0, 1);
            EXPECT_EQ(QX_PROC(mci_AVIsPlay)(nullptr), 0);
            EXPECT_EQ(QX_PROC(mci_AVIsPlay)(qxtest::kBadWindow), 0);
            EXPECT_EQ(QX_PROC(mci_AVIStep)(0, 0), 0u);
            EXPECT_EQ(QX_PROC(mci_AVIStep)(0, 0xFFFFFFFFu), 0u);
            QX_PROC(mci_AVIStop)();
          }},
      {"AVIThreadPlayFile: null and missing names, null and invalid windows", [](const CaseFolder& f) {
        EXPECT_EQ(QX_PROC(AVIThreadPlayFile)(nullptr, nullptr), 1);
        QX_PROC(AVIThreadStop)();
        EXPECT_EQ(QX_PROC(AVIThreadPlayFile)(qxtest::kBadWindow, f.Missing().c_str()), 1);
        QX_PROC(AVIThreadStop)();
        EXPECT_EQ(QX_PROC(AVIThreadIsPlay)(), 0);
      }},
  });
}

}  // namespace
