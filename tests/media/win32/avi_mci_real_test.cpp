// AVI playback through Wine's real MCI digital-video device, into a child
// window of a real parent window under Xvfb: the frame on screen after seeks,
// steps and plays is read back from the video window.
#include <gtest/gtest.h>
#include <windows.h>
#include <digitalv.h>
#include <mmsystem.h>

#include <string>
#include <vector>

#include "qx_utility.h"
#include "tests/support/avi_support.h"

namespace {

using qxtest::Pixels;

// MM_MCINOTIFY messages received by the notify window.
struct Notice {
  WPARAM code;
  LPARAM device;
};
std::vector<Notice> notices;

LRESULT CALLBACK NotifyProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == MM_MCINOTIFY) {
    notices.push_back({wp, lp});
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

// A parent with a green background (so an erase shows) and a notify window.
class MciVideo : public testing::Test {
 protected:
  void SetUp() override {
    static const bool registered = [] {
      WNDCLASSA wc = {};
      wc.lpfnWndProc = NotifyProc;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.hbrBackground = CreateSolidBrush(RGB(0, 160, 0));
      wc.lpszClassName = "qx_avi_parent";
      return RegisterClassA(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    parent_ = CreateWindowExA(0, "qx_avi_parent", "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 150,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(parent_, nullptr);
    qxtest::Pump(20);
    notices.clear();
  }
  void TearDown() override {
    mci_AVICloseFile(parent_);
    DestroyWindow(parent_);
    qxtest::Pump();
  }

  // The child window MCI made at (16, 32) of the parent's client area.
  HWND VideoWindow() {
    POINT p = {20, 36};
    HWND child = ChildWindowFromPointEx(parent_, p, CWP_SKIPINVISIBLE);
    return child == parent_ ? nullptr : child;
  }
  // The frame shown once the video window has repainted: the band of its
  // pixels. (Wine's device paints a new position when its window repaints.)
  int FrameShown() {
    HWND video = VideoWindow();
    if (video == nullptr) return -2;
    InvalidateRect(video, nullptr, FALSE);
    qxtest::Pump(60);
    return qxtest::BandFrame(Shown(), 8);
  }
  Pixels Shown() { return qxtest::ReadWindow(VideoWindow(), 64, 48); }
  // An item of the file's status, asked of MCI directly.
  static DWORD Status(DWORD item) {
    MCI_STATUS_PARMS status = {};
    status.dwItem = item;
    mciSendCommandA(mci_AVIGetID(), MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT,
                    reinterpret_cast<DWORD_PTR>(&status));
    return static_cast<DWORD>(status.dwReturn);
  }
  static DWORD Position() { return Status(MCI_STATUS_POSITION); }
  static DWORD Mode() { return Status(MCI_STATUS_MODE); }
  // Pumps until a notice arrives (up to five seconds).
  bool WaitForNotice() {
    for (int i = 0; i < 500 && notices.empty(); ++i) qxtest::Pump(10);
    return !notices.empty();
  }

  HWND parent_ = nullptr;
};

// Each codec: opened at (16, 32), the window is there, visible; seeks and
// steps put the right frame on screen. (Wine's Video 1 decoder leaves blocks
// of the frame before in place, so there only the new band is looked for.)
TEST_F(MciVideo, OpensIntoTheParentAndShowsTheFrameAfterSeekAndStep) {
  const struct {
    const char* fixture;
    bool onlyBand;
  } cases[] = {{"pal8", false}, {"cinepak", false}, {"msvideo1", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    ASSERT_EQ(mci_AVIOpenFile(parent_, qxtest::FixturePath(c.fixture).c_str(), 16, 32,
                              MCI_FORMAT_FRAMES),
              1);
    EXPECT_NE(mci_AVIGetID(), 0u);
    HWND video = VideoWindow();
    ASSERT_NE(video, nullptr);
    RECT r;
    GetWindowRect(video, &r);
    MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 16);
    EXPECT_EQ(r.top, 32);
    EXPECT_TRUE(IsWindowVisible(video));
    auto shows = [&](int frame) {
      return c.onlyBand ? (FrameShown(), qxtest::BandLit(Shown(), 8, frame))
                        : FrameShown() == frame;
    };
    EXPECT_TRUE(shows(0));
    EXPECT_EQ(mci_AVISeek(12345, MCI_TO | MCI_WAIT, 3), 0u);
    EXPECT_TRUE(shows(3));
    EXPECT_EQ(mci_AVIStep(0, 1), 0u);
    EXPECT_TRUE(shows(4));
    EXPECT_EQ(mci_AVISeek(0, MCI_SEEK_TO_START | MCI_WAIT, 0), 0u);
    EXPECT_TRUE(shows(0));
    EXPECT_EQ(mci_AVICloseFile(parent_), TRUE);
  }
}

TEST_F(MciVideo, PlaysToTheEndAndNotifies) {
  ASSERT_EQ(mci_AVIOpenFile(parent_, qxtest::FixturePath("pal8").c_str(), 16, 32,
                            MCI_FORMAT_FRAMES),
            1);
  EXPECT_EQ(mci_AVIPlay(parent_, 0, 0), 0u);
  EXPECT_EQ(mci_AVIsPlay(nullptr), 1);
  ASSERT_TRUE(WaitForNotice());
  EXPECT_EQ(notices[0].code, static_cast<WPARAM>(MCI_NOTIFY_SUCCESSFUL));
  EXPECT_EQ(static_cast<MCIDEVICEID>(notices[0].device), mci_AVIGetID());
  EXPECT_EQ(mci_AVIsPlay(nullptr), 0);
  EXPECT_EQ(Position(), 5u);  // the last frame
  EXPECT_EQ(FrameShown(), 5);
}

TEST_F(MciVideo, PlaysAnAreaOfFrames) {
  ASSERT_EQ(mci_AVIOpenFile(parent_, qxtest::FixturePath("cinepak").c_str(), 16, 32,
                            MCI_FORMAT_FRAMES),
            1);
  EXPECT_EQ(mci_AVIPlayArea(parent_, 1, 3, 0, 0), 0u);
  ASSERT_TRUE(WaitForNotice());
  EXPECT_EQ(notices[0].code, static_cast<WPARAM>(MCI_NOTIFY_SUCCESSFUL));
  EXPECT_EQ(Position(), 3u);
  EXPECT_EQ(FrameShown(), 3);
}

TEST_F(MciVideo, PausesResumesAndStops) {
  ASSERT_EQ(mci_AVIOpenFile(parent_, qxtest::FixturePath("pal8").c_str(), 16, 32,
                            MCI_FORMAT_FRAMES),
            1);
  EXPECT_EQ(mci_AVIPause(), -1);  // nothing played yet
  EXPECT_EQ(mci_AVIPlay(parent_, 0, 1), 0u);  // repeating: plays until stopped
  EXPECT_EQ(mci_AVIPause(), 1);
  EXPECT_EQ(Mode(), static_cast<DWORD>(MCI_MODE_PAUSE));
  EXPECT_EQ(mci_AVIsPlay(nullptr), 0);
  EXPECT_EQ(mci_AVIPause(), 0);
  EXPECT_EQ(Mode(), static_cast<DWORD>(MCI_MODE_PLAY));
  mci_AVIStop();  // (Wine answers a stop of a resumed silent file with a wave-out code)
  EXPECT_EQ(Mode(), static_cast<DWORD>(MCI_MODE_STOP));
  EXPECT_EQ(mci_AVIStop(), 0u);
  EXPECT_EQ(mci_AVIPause(), -1);  // stopped: no play to pause
  // The stopped play was told it ended.
  EXPECT_TRUE(WaitForNotice());
}

TEST_F(MciVideo, MovesHidesAndCloses) {
  ASSERT_EQ(mci_AVIOpenFile(parent_, qxtest::FixturePath("pal8").c_str(), 16, 32,
                            MCI_FORMAT_MILLISECONDS),
            1);
  HWND video = VideoWindow();
  ASSERT_NE(video, nullptr);
  EXPECT_TRUE(mci_AVIWinPosition(40, 50));
  RECT r;
  GetWindowRect(video, &r);
  MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.top, 50);
  EXPECT_EQ(mci_AVIWinShow(SW_HIDE), 0u);
  EXPECT_FALSE(IsWindowVisible(video));
  EXPECT_EQ(mci_AVIWinShow(SW_SHOW), 0u);
  EXPECT_TRUE(IsWindowVisible(video));
  const MCIDEVICEID id = mci_AVIGetID();
  EXPECT_EQ(mci_AVICloseFile(parent_), TRUE);
  EXPECT_FALSE(IsWindow(video));
  EXPECT_EQ(mci_AVIGetID(), id);  // kept after the close
  // The parent was erased where the video was.
  const Pixels shown = qxtest::ReadWindow(parent_, 200, 150);
  EXPECT_EQ(shown.At(50, 60), RGB(0, 160, 0));
  EXPECT_EQ(mci_AVICloseFile(parent_), FALSE);  // nothing open
  EXPECT_FALSE(mci_AVIWinPosition(0, 0));
}

TEST_F(MciVideo, RefusesAFileItCannotOpen) {
  EXPECT_EQ(mci_AVIOpenFile(parent_, "Z:\\no\\such\\file.avi", 16, 32, MCI_FORMAT_FRAMES), 0);
  EXPECT_EQ(mci_AVIStep(0, 1), 0u);
  EXPECT_EQ(mci_AVISeek(0, MCI_SEEK_TO_START | MCI_WAIT, 0), 0u);
  EXPECT_EQ(mci_AVIPause(), -1);
}

// Opening a second file closes the first: its window goes, the new one comes.
TEST_F(MciVideo, ASecondFileReplacesTheFirst) {
  ASSERT_EQ(mci_AVIOpenFile(parent_, qxtest::FixturePath("pal8").c_str(), 16, 32,
                            MCI_FORMAT_FRAMES),
            1);
  HWND first = VideoWindow();
  ASSERT_EQ(mci_AVIOpenFile(parent_, qxtest::FixturePath("cinepak").c_str(), 16, 32,
                            MCI_FORMAT_FRAMES),
            1);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_NE(VideoWindow(), nullptr);
  EXPECT_EQ(mci_AVISeek(0, MCI_TO | MCI_WAIT, 2), 0u);
  EXPECT_EQ(FrameShown(), 2);
}

// MCI hands a closed file's ID to the next open: the host's own device. The
// library's plays and show must not reach it.
TEST_F(MciVideo, AClosedFilesIdDoesNotReachTheHostsNextDevice) {
  const std::string path = qxtest::FixturePath("pal8");
  ASSERT_EQ(mci_AVIOpenFile(parent_, path.c_str(), 16, 32, MCI_FORMAT_FRAMES), 1);
  const MCIDEVICEID closed = mci_AVIGetID();
  ASSERT_EQ(mci_AVICloseFile(parent_), TRUE);
  MCI_DGV_OPEN_PARMSA open = {};
  open.lpstrElementName = const_cast<char*>(path.c_str());
  open.dwStyle = WS_CHILD;
  open.hWndParent = parent_;
  ASSERT_EQ(mciSendCommandA(0, MCI_OPEN,
                            MCI_OPEN_ELEMENT | MCI_DGV_OPEN_WS | MCI_DGV_OPEN_PARENT | MCI_WAIT,
                            reinterpret_cast<DWORD_PTR>(&open)),
            0u);
  const MCIDEVICEID host = open.wDeviceID;
  EXPECT_EQ(host, closed);  // the ID was handed out again
  EXPECT_NE(mci_AVIPlay(nullptr, 0, 1), 0u);
  EXPECT_NE(mci_AVIPlayArea(nullptr, 0, 2, 0, 1), 0u);
  EXPECT_NE(mci_AVIWinShow(SW_SHOW), 0u);
  EXPECT_EQ(mci_AVIsPlay(nullptr), 0);
  qxtest::Pump(60);
  MCI_STATUS_PARMS status = {};
  status.dwItem = MCI_STATUS_MODE;
  EXPECT_EQ(mciSendCommandA(host, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT,
                            reinterpret_cast<DWORD_PTR>(&status)),
            0u);
  EXPECT_EQ(status.dwReturn, DWORD_PTR{MCI_MODE_STOP});
  status.dwItem = MCI_DGV_STATUS_HWND;
  mciSendCommandA(host, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT,
                  reinterpret_cast<DWORD_PTR>(&status));
  EXPECT_FALSE(IsWindowVisible(reinterpret_cast<HWND>(status.dwReturn)));
  mciSendCommandA(host, MCI_CLOSE, MCI_WAIT, 0);
}

// The file-less "avivideo" device, opened by name.
TEST_F(MciVideo, OpensAndClosesTheDriverDevice) {
  ASSERT_EQ(mci_AVIDeviceOpen(), 1);
  EXPECT_EQ(mci_AVIDeviceClose(), 0u);
  EXPECT_EQ(mci_AVIDeviceClose(), 0u);  // not open: nothing sent
}

}  // namespace
