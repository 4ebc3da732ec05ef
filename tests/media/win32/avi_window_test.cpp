// The MCI commands of the AVI window functions, call by call, against the
// scripted MCI double, with the window calls they make (placement, repaint)
// recorded where they fall between the commands.
#include <gtest/gtest.h>
#include <windows.h>
#include <digitalv.h>
#include <mciavi.h>
#include <mmsystem.h>

#include <memory>
#include <string>
#include <vector>

#include "media/avi_window.h"
#include "platform/override.h"
#include "platform/user.h"
#include "qx_utility.h"
#include "tests/media/win32/scripted_mci.h"

namespace {

using mcitest::Call;
using mcitest::SameCalls;

// These handles name no real window and matter only as numbers. The expected strings below spell
// them out in hex, 0xa1b2c4 for the parent and 0xc0ffee for the video, so a value changed here
// must be changed there too.
const HWND kParent = reinterpret_cast<HWND>(0x00A1B2C4);
const HWND kVideo = reinterpret_cast<HWND>(0x00C0FFEE);
const HWND kNotify = reinterpret_cast<HWND>(0x12345678);  // MCI is given 0x5678
// The ID the double answers an open with. It differs from 0, the device an open itself is
// addressed to, so the expected calls show which commands used the answer.
const MCIDEVICEID kFile = 7;

// Window calls, each with the number of MCI commands sent before it.
mcitest::ScriptedMci* mci = nullptr;
// The recorders are plain function pointers without a context argument, so what they write has to
// live at namespace scope. The fixture empties it for each test.
std::vector<std::string> windowCalls;
// What the UpdateWindow recorder answers. A test sets it to FALSE to see that answer come back out
// of the close.
BOOL updateResult = TRUE;

// The prefix is the length of the command list at this moment, which puts window calls and MCI
// commands on one time line: "3: ..." ran after the third command and before the fourth. Emptying
// the command list starts the count at 0 again.
void Note(const std::string& what) {
  windowCalls.push_back(std::to_string(mci != nullptr ? mci->calls.size() : 0) + ": " + what);
}
std::string Hwnd(HWND h) { return mcitest::Hex(reinterpret_cast<uintptr_t>(h)); }

// The signature and calling convention must match the user32 function, since this address takes
// its place in the qx::user table. A null rectangle means the whole client area, so it is recorded
// apart from a real one.
BOOL WINAPI RecordInvalidate(HWND hwnd, const RECT* rect, BOOL erase) {
  Note("InvalidateRect " + Hwnd(hwnd) + (rect == nullptr ? " null" : " rect") +
       (erase ? " erase" : " no-erase"));
  return TRUE;
}
BOOL WINAPI RecordUpdate(HWND hwnd) {
  Note("UpdateWindow " + Hwnd(hwnd));
  return updateResult;
}
// Answers FALSE for a null window, as the real call would, so the case with a refused handle query
// runs through a failing move.
BOOL WINAPI RecordPosition(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  Note("SetWindowPos " + Hwnd(hwnd) + " " + Hwnd(after) + " " + std::to_string(x) + "," +
       std::to_string(y) + " " + std::to_string(cx) + "x" + std::to_string(cy) + " " +
       mcitest::Hex(flags));
  return hwnd != nullptr;
}

// The functions under test keep their state in qx::AviWindow(), which outlives a single test, so
// the fixture resets it on both sides. The three overrides are members and are therefore in place
// before SetUp runs. Commands end up in the double's call list and window calls in windowCalls,
// and the tests compare both.
class AviWindow : public testing::Test {
 protected:
  void SetUp() override {
    qx::AviWindow() = {};  // nothing open, nothing playing or paused
    mci_ = std::make_unique<mcitest::ScriptedMci>();
    // The recorders reach the double through this raw pointer, while mci_ owns it.
    mci = mci_.get();
    mci->openId = kFile;
    // The video window is learned by asking the device for it, so this answer is what sends the
    // placement to 0xc0ffee.
    mci->statusReturns[MCI_DGV_STATUS_HWND] = reinterpret_cast<DWORD_PTR>(kVideo);
    windowCalls.clear();
    updateResult = TRUE;
  }
  void TearDown() override {
    qx::AviWindow() = {};
    // The pointer is dropped before the double is destroyed, so a window call recorded in between
    // counts 0 commands and does not read a dead object.
    mci = nullptr;
    mci_.reset();
  }
  // Opens "movie.avi" and forgets what that sent.
  void Open() {
    // ASSERT_EQ returns from the enclosing function on failure, which is why this helper returns
    // void. Tests that use it start with frames as the time format and the video at 16,32.
    ASSERT_EQ(mci_AVIOpenFile(kParent, "movie.avi", 16, 32, MCI_FORMAT_FRAMES), 1);
    mci->Clear();
    windowCalls.clear();
  }

  qx::ScopedOverride<decltype(qx::user.InvalidateRect)> invalidate_{qx::user.InvalidateRect,
                                                                     &RecordInvalidate};
  qx::ScopedOverride<decltype(qx::user.UpdateWindow)> update_{qx::user.UpdateWindow,
                                                               &RecordUpdate};
  qx::ScopedOverride<decltype(qx::user.SetWindowPos)> position_{qx::user.SetWindowPos,
                                                                 &RecordPosition};
  std::unique_ptr<mcitest::ScriptedMci> mci_;
};

// The element flag makes the file name count, and the two MCI_DGV_OPEN flags do the same for the
// window style and the parent. MCI_WAIT holds the call until the open is done.
const DWORD kOpenFlags = MCI_OPEN_ELEMENT | MCI_DGV_OPEN_WS | MCI_DGV_OPEN_PARENT | MCI_WAIT;

// The open goes to device 0 because no ID exists yet; the other three carry kFile. A test that
// scripts another ID has to replace those three entries itself.
std::vector<mcitest::Expected> OpenCalls(const char* name, DWORD format) {
  return {Call(0, MCI_OPEN, kOpenFlags).Element(name).Style(WS_CHILD).Parent(kParent),
          Call(kFile, MCI_WINDOW, MCI_DGV_WINDOW_STATE | MCI_WAIT).CmdShow(SW_SHOW),
          Call(kFile, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT).Item(MCI_DGV_STATUS_HWND),
          Call(kFile, MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT).TimeFormat(format)};
}

// SWP_NOSIZE | SWP_NOZORDER is 0x5.
static_assert((SWP_NOSIZE | SWP_NOZORDER) == 0x5, "placement flags");
// The 3 places the move after the open, the show and the handle query, but before the time format.
// The flags 0x5 keep size and stacking order, so the 0x0 size and the null insert-after window
// have no effect.
const char* const kPlaced = "3: SetWindowPos 0xc0ffee 0x0 16,32 0x0 0x5";

// --- opening and closing a file -----------------------------------------------

TEST_F(AviWindow, OpenSendsOpenShowHandleQueryAndTimeFormatThenRepaints) {
  EXPECT_EQ(mci_AVIOpenFile(kParent, "movie.avi", 16, 32, MCI_FORMAT_MILLISECONDS), 1);
  EXPECT_TRUE(SameCalls(mci->calls, OpenCalls("movie.avi", MCI_FORMAT_MILLISECONDS)));
  EXPECT_EQ(windowCalls, (std::vector<std::string>{kPlaced, "4: InvalidateRect 0xa1b2c4 null no-erase",
                                                   "4: UpdateWindow 0xa1b2c4"}));
  EXPECT_EQ(mci_AVIGetID(), kFile);
}

// The open's answers decide the result; the show and handle steps do not.
TEST_F(AviWindow, OpenResultFollowsTheOpenAndTheTimeFormat) {
  // Each row refuses one command of the open sequence. The columns give the result, how far the
  // sequence got, whether the file stayed open and which window calls were made.
  const struct {
    const char* what;
    UINT failing;
    int result;
    size_t calls;
    // Kept apart from the result because the two can differ: with the time format refused the open
    // returns 0, yet the file is open and still needs a close.
    bool open;  // a file is open afterwards
    std::vector<std::string> window;
  } cases[] = {
      {"open refused", MCI_OPEN, 0, 1, false, {}},
      {"show refused", MCI_WINDOW, 1, 4, true,
       {kPlaced, "4: InvalidateRect 0xa1b2c4 null no-erase", "4: UpdateWindow 0xa1b2c4"}},
      {"time format refused", MCI_SET, 0, 4, true, {kPlaced}},
      // No window handle: the move goes to a null window (and fails).
      {"handle refused", MCI_STATUS, 1, 4, true,
       {"3: SetWindowPos 0x0 0x0 16,32 0x0 0x5", "4: InvalidateRect 0xa1b2c4 null no-erase",
        "4: UpdateWindow 0xa1b2c4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Closes what the previous row left open. It comes before the clearing so that its commands
    // and repaint are not counted for this row, and before the refusal is scripted.
    mci_AVICloseFile(kParent);
    mci->Clear();
    windowCalls.clear();
    mci->commandErrors = {{c.failing, MCIERR_UNSUPPORTED_FUNCTION}};
    EXPECT_EQ(mci_AVIOpenFile(kParent, "movie.avi", 16, 32, MCI_FORMAT_FRAMES), c.result);
    EXPECT_EQ(mci->calls.size(), c.calls);
    EXPECT_EQ(windowCalls, c.window);
    mci->commandErrors.clear();
    mci->Clear();
    // The step answers 0 with or without an open file, so its result tells nothing. The number of
    // commands it sends is what shows the state.
    EXPECT_EQ(mci_AVIStep(0, 1), 0u);
    EXPECT_EQ(mci->calls.size(), c.open ? 1u : 0u);  // a step is sent only to an open file
  }
}

TEST_F(AviWindow, CloseStopsClosesAndRepaintsWithErasing) {
  Open();
  // Without a play the close would leave out the stop.
  mci_AVIPlay(nullptr, 0, 0);
  mci->Clear();
  updateResult = FALSE;
  EXPECT_EQ(mci_AVICloseFile(kParent), FALSE);  // what UpdateWindow answered
  EXPECT_TRUE(SameCalls(mci->calls, {Call(kFile, MCI_STOP, MCI_WAIT).NoParams(),
                                     Call(kFile, MCI_CLOSE, MCI_WAIT).NoParams()}));
  // Both repaint calls come after the second command, when the device is already closed. The
  // background is erased here, whereas the repaint after an open leaves it alone.
  EXPECT_EQ(windowCalls, (std::vector<std::string>{"2: InvalidateRect 0xa1b2c4 null erase",
                                                   "2: UpdateWindow 0xa1b2c4"}));
  EXPECT_EQ(mci_AVIGetID(), kFile);  // kept after the close
  // Nothing open: nothing sent, nothing repainted.
  mci->Clear();
  windowCalls.clear();
  // The recorder would still answer FALSE, but the empty window list shows that this FALSE is the
  // function's own answer for nothing open.
  EXPECT_EQ(mci_AVICloseFile(kParent), FALSE);
  EXPECT_TRUE(mci->calls.empty());
  EXPECT_TRUE(windowCalls.empty());
}

TEST_F(AviWindow, CloseWithoutAPlaySendsOnlyTheClose) {
  Open();
  EXPECT_EQ(mci_AVICloseFile(kParent), TRUE);
  EXPECT_TRUE(SameCalls(mci->calls, {Call(kFile, MCI_CLOSE, MCI_WAIT).NoParams()}));
}

TEST_F(AviWindow, OpeningASecondFileClosesTheFirst) {
  Open();
  mci_AVIPlay(nullptr, 0, 0);
  mci->Clear();
  // Set after the first open, so the first file keeps ID 7 and the two devices can be told apart
  // in the calls.
  mci->openId = 8;
  EXPECT_EQ(mci_AVIOpenFile(kParent, "next.avi", 16, 32, MCI_FORMAT_FRAMES), 1);
  std::vector<mcitest::Expected> want = {Call(kFile, MCI_STOP, MCI_WAIT).NoParams(),
                                         Call(kFile, MCI_CLOSE, MCI_WAIT).NoParams()};
  for (const auto& c : OpenCalls("next.avi", MCI_FORMAT_FRAMES)) want.push_back(c);
  // OpenCalls wrote ID 7 into its last three entries. In the joined list 0 and 1 are the stop and
  // close of the old file and 2 is the open sent to device 0, so 3 to 5 are the ones to readdress
  // to 8.
  want[3] = Call(8, MCI_WINDOW, MCI_DGV_WINDOW_STATE | MCI_WAIT).CmdShow(SW_SHOW);
  want[4] = Call(8, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT).Item(MCI_DGV_STATUS_HWND);
  want[5] = Call(8, MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT).TimeFormat(MCI_FORMAT_FRAMES);
  EXPECT_TRUE(SameCalls(mci->calls, want));
  // The old file's repaint is recorded after two commands, so it happens before the new open is
  // sent.
  EXPECT_EQ(windowCalls[0], "2: InvalidateRect 0xa1b2c4 null erase");
  EXPECT_EQ(mci_AVIGetID(), 8u);
}

// --- playing ------------------------------------------------------------------

TEST_F(AviWindow, PlaysNotifyTheLow16BitsOfTheWindowAndStopFirst) {
  Open();
  // Nothing is playing yet, so no stop goes ahead of this play. A null window does not drop
  // MCI_NOTIFY; the callback is simply 0.
  EXPECT_EQ(mci_AVIPlay(nullptr, 0, 0), 0u);
  EXPECT_TRUE(SameCalls(mci->calls, {Call(kFile, MCI_PLAY, MCI_NOTIFY).Callback(DWORD_PTR{0})}));
  mci->Clear();
  // The play before it left the playing state set, hence the stop. The callback keeps the low word
  // of the handle: 0x12345678 becomes 0x5678.
  EXPECT_EQ(mci_AVIPlay(kNotify, 1, 1), 0u);
  EXPECT_TRUE(SameCalls(
      mci->calls,
      {Call(kFile, MCI_STOP, MCI_WAIT).NoParams(),
       Call(kFile, MCI_PLAY, MCI_NOTIFY | MCI_MCIAVI_PLAY_FULLSCREEN | MCI_DGV_PLAY_REPEAT)
           .Callback(DWORD_PTR{0x5678})}));
  mci->Clear();
  // The second argument alone gives full screen and the third alone gives repeat. Each play sends
  // its stop first, so the last recorded call is the play itself.
  EXPECT_EQ(mci_AVIPlay(kNotify, 1, 0), 0u);
  EXPECT_EQ(mci->calls.back().flags, DWORD{MCI_NOTIFY | MCI_MCIAVI_PLAY_FULLSCREEN});
  // Any nonzero value switches the repeat on, not just 1.
  EXPECT_EQ(mci_AVIPlay(kNotify, 0, 5), 0u);
  EXPECT_EQ(mci->calls.back().flags, DWORD{MCI_NOTIFY | MCI_DGV_PLAY_REPEAT});
}

TEST_F(AviWindow, PlayAreaSendsFromAndTo) {
  Open();
  EXPECT_EQ(mci_AVIPlayArea(kNotify, 10, 20, 0, 0), 0u);
  EXPECT_TRUE(SameCalls(mci->calls, {Call(kFile, MCI_PLAY, MCI_NOTIFY | MCI_FROM | MCI_TO)
                                         .Callback(DWORD_PTR{0x5678})
                                         .From(10)
                                         .To(20)}));
  mci->Clear();
  // A start of 0 is still sent with MCI_FROM, so 0 is a real position and does not mean "from
  // where it stands".
  EXPECT_EQ(mci_AVIPlayArea(nullptr, 0, 5, 1, 1), 0u);
  EXPECT_TRUE(SameCalls(mci->calls,
                        {Call(kFile, MCI_STOP, MCI_WAIT).NoParams(),
                         Call(kFile, MCI_PLAY,
                              MCI_NOTIFY | MCI_FROM | MCI_TO | MCI_MCIAVI_PLAY_FULLSCREEN |
                                  MCI_DGV_PLAY_REPEAT)
                             .Callback(DWORD_PTR{0})
                             .From(0)
                             .To(5)}));
}

// A refused play still counts as a play: the next stop is sent.
TEST_F(AviWindow, ARefusedPlayIsReturnedAndStillStoppedLater) {
  Open();
  mci->commandErrors[MCI_PLAY] = MCIERR_HARDWARE;
  EXPECT_EQ(mci_AVIPlay(nullptr, 0, 0), static_cast<MCIERROR>(MCIERR_HARDWARE));
  EXPECT_EQ(mci_AVIPlayArea(nullptr, 1, 2, 0, 0), static_cast<MCIERROR>(MCIERR_HARDWARE));
  mci->Clear();
  // The refusal of the stop is scripted too, which shows that mci_AVIStop hands back MCI's answer
  // when it does send something.
  mci->commandErrors[MCI_STOP] = MCIERR_DEVICE_NOT_READY;
  EXPECT_EQ(mci_AVIStop(), static_cast<MCIERROR>(MCIERR_DEVICE_NOT_READY));
  EXPECT_TRUE(SameCalls(mci->calls, {Call(kFile, MCI_STOP, MCI_WAIT).NoParams()}));
}

TEST_F(AviWindow, StopIsSentOnceAfterAPlay) {
  Open();
  // With nothing playing, the stop answers 0 without asking MCI, so a 0 does not prove that a
  // command was sent.
  EXPECT_EQ(mci_AVIStop(), 0u);  // before any play
  EXPECT_TRUE(mci->calls.empty());
  mci_AVIPlay(nullptr, 0, 0);
  mci->Clear();
  EXPECT_EQ(mci_AVIStop(), 0u);
  EXPECT_EQ(mci_AVIStop(), 0u);
  EXPECT_TRUE(SameCalls(mci->calls, {Call(kFile, MCI_STOP, MCI_WAIT).NoParams()}));
}

TEST_F(AviWindow, PauseTogglesAfterAPlayAndIgnoresTheAnswer) {
  Open();
  EXPECT_EQ(mci_AVIPause(), -1);  // no play yet
  EXPECT_TRUE(mci->calls.empty());
  mci_AVIPlay(nullptr, 0, 0);
  mci->Clear();
  mci->commandErrors[MCI_PAUSE] = MCIERR_UNSUPPORTED_FUNCTION;
  // 1 means now paused and 0 means resumed. The flag flips although MCI refuses each pause, so the
  // third call sends a pause again and not a second resume.
  EXPECT_EQ(mci_AVIPause(), 1);
  EXPECT_EQ(mci_AVIPause(), 0);
  EXPECT_EQ(mci_AVIPause(), 1);
  EXPECT_TRUE(SameCalls(mci->calls, {Call(kFile, MCI_PAUSE, MCI_WAIT).NoParams(),
                                     Call(kFile, MCI_RESUME, 0).NoParams(),
                                     Call(kFile, MCI_PAUSE, MCI_WAIT).NoParams()}));
  // A stop clears both flags: no play to pause any more.
  EXPECT_EQ(mci_AVIStop(), 0u);
  EXPECT_EQ(mci_AVIPause(), -1);
}

TEST_F(AviWindow, NothingOpenRefusesPauseSeekStepAndMove) {
  // This play finds no device and must not set the playing state; otherwise the pause below would
  // answer 1.
  mci_AVIPlay(nullptr, 0, 0);
  EXPECT_EQ(mci_AVIPause(), -1);
  EXPECT_EQ(mci_AVIStop(), 0u);
  // Seek and step answer 0 here, the same value as success, while the plays and the show report
  // MCIERR_INVALID_DEVICE_ID in this state.
  EXPECT_EQ(mci_AVISeek(0, MCI_SEEK_TO_START | MCI_WAIT, 0), 0u);
  EXPECT_EQ(mci_AVIStep(0, 1), 0u);
  EXPECT_FALSE(mci_AVIWinPosition(1, 2));
  EXPECT_TRUE(mci->calls.empty());
  EXPECT_TRUE(windowCalls.empty());
}

// --- seeking, stepping, the window --------------------------------------------

TEST_F(AviWindow, SeekStopsFirstAndPassesTheCallersFlags) {
  Open();
  // The odd first argument appears nowhere in the command sent. No stop goes out because nothing
  // has been played since the open.
  EXPECT_EQ(mci_AVISeek(0xDEADBEEF, MCI_TO | MCI_WAIT, 15), 0u);
  EXPECT_TRUE(SameCalls(mci->calls, {Call(kFile, MCI_SEEK, MCI_TO | MCI_WAIT).To(15)}));
  mci_AVIPlay(nullptr, 0, 0);
  mci->Clear();
  mci->commandErrors[MCI_SEEK] = MCIERR_OUTOFRANGE;
  EXPECT_EQ(mci_AVISeek(0, MCI_SEEK_TO_START | MCI_WAIT, 99),
            static_cast<MCIERROR>(MCIERR_OUTOFRANGE));
  EXPECT_TRUE(SameCalls(mci->calls, {Call(kFile, MCI_STOP, MCI_WAIT).NoParams(),
                                     Call(kFile, MCI_SEEK, MCI_SEEK_TO_START | MCI_WAIT)}));
  // The position is filled in even when the caller's flags lack MCI_TO, in which case MCI does not
  // read it. The comparison above does not list this field, so it is checked on its own.
  EXPECT_EQ(mci->calls.back().dwTo, 99u);
}

TEST_F(AviWindow, StepDoesNotStopAndKeepsThePlayingState) {
  Open();
  mci_AVIPlay(nullptr, 0, 0);
  mci->Clear();
  // Both steps go out without a stop ahead of them although a play is running, and a refused step
  // leaves the playing state as it was.
  EXPECT_EQ(mci_AVIStep(0xDEADBEEF, 1), 0u);
  mci->commandErrors[MCI_STEP] = MCIERR_OUTOFRANGE;
  EXPECT_EQ(mci_AVIStep(0, 3), static_cast<MCIERROR>(MCIERR_OUTOFRANGE));
  EXPECT_EQ(mci_AVIStop(), 0u);  // still playing: the stop is sent
  EXPECT_TRUE(SameCalls(mci->calls,
                        {Call(kFile, MCI_STEP, MCI_DGV_STEP_FRAMES | MCI_WAIT).Frames(1),
                         Call(kFile, MCI_STEP, MCI_DGV_STEP_FRAMES | MCI_WAIT).Frames(3),
                         Call(kFile, MCI_STOP, MCI_WAIT).NoParams()}));
}

TEST_F(AviWindow, WinPositionMovesTheVideoWindow) {
  Open();
  // A negative coordinate goes through unchanged. The recorded count is 0 because Open emptied the
  // command list and the move itself needs no command.
  EXPECT_TRUE(mci_AVIWinPosition(-5, 300));
  EXPECT_EQ(windowCalls,
            std::vector<std::string>{"0: SetWindowPos 0xc0ffee 0x0 -5,300 0x0 0x5"});
  EXPECT_TRUE(mci->calls.empty());
}

// A device ID is valid only until its close (MCI hands it to the next open):
// before an open and after a close, the plays, the show and the play query
// send nothing and answer as MCI answers an ID it does not know.
TEST_F(AviWindow, NoCommandReachesADeviceThatIsNotOpen) {
  // Run twice, before the first open and after a close, since both states must give the same
  // answers. The plays come before the pause on purpose: unlike a play that MCI itself refuses,
  // one stopped for lack of a device leaves no playing state behind.
  const auto notOpen = [] {
    EXPECT_EQ(mci_AVIPlay(kNotify, 1, 1), static_cast<MCIERROR>(MCIERR_INVALID_DEVICE_ID));
    EXPECT_EQ(mci_AVIPlayArea(nullptr, 1, 2, 0, 0),
              static_cast<MCIERROR>(MCIERR_INVALID_DEVICE_ID));
    EXPECT_EQ(mci_AVIWinShow(SW_HIDE), static_cast<MCIERROR>(MCIERR_INVALID_DEVICE_ID));
    EXPECT_EQ(mci_AVIsPlay(kNotify), 0);
    EXPECT_EQ(mci_AVIPause(), -1);  // the refused plays left nothing to pause
    EXPECT_EQ(mci_AVIStop(), 0u);
  };
  // The double would report "playing" to a query, so the 0 expected from mci_AVIsPlay can only
  // come from not asking.
  mci->SetMode(MCI_MODE_PLAY);
  notOpen();
  EXPECT_TRUE(SameCalls(mci->calls, {}));
  Open();
  mci_AVICloseFile(kParent);
  mci->Clear();
  notOpen();
  EXPECT_TRUE(SameCalls(mci->calls, {}));
  EXPECT_EQ(mci_AVIGetID(), kFile);  // still the closed file's ID
}

TEST_F(AviWindow, WinShowSendsTheShowCommand) {
  Open();
  // The same command is refused during an open without changing its result; here the refusal is
  // returned to the caller.
  mci->commandErrors[MCI_WINDOW] = MCIERR_UNSUPPORTED_FUNCTION;
  EXPECT_EQ(mci_AVIWinShow(SW_HIDE), static_cast<MCIERROR>(MCIERR_UNSUPPORTED_FUNCTION));
  EXPECT_TRUE(SameCalls(
      mci->calls, {Call(kFile, MCI_WINDOW, MCI_DGV_WINDOW_STATE | MCI_WAIT).CmdShow(SW_HIDE)}));
}

TEST_F(AviWindow, IsPlayReadsTheMode) {
  Open();
  // The last row has the mode set to playing but the query refused: without a valid answer the
  // file counts as not playing.
  const struct {
    DWORD mode;
    MCIERROR answer;
    int result;
  } cases[] = {{MCI_MODE_PLAY, 0, 1},
               {MCI_MODE_PAUSE, 0, 0},
               {MCI_MODE_STOP, 0, 0},
               {MCI_MODE_SEEK, 0, 0},
               {MCI_MODE_PLAY, MCIERR_HARDWARE, 0}};
  for (const auto& c : cases) {
    mci->SetMode(c.mode);
    // Storing 0 scripts success, so one assignment covers the good rows and the refused one.
    mci->commandErrors[MCI_STATUS] = c.answer;
    EXPECT_EQ(mci_AVIsPlay(nullptr), c.result) << c.mode << " " << c.answer;
  }
  mci->Clear();
  mci->commandErrors.clear();
  mci->SetMode(MCI_MODE_PLAY);
  // A window given here travels with the query: MCI_NOTIFY is added and the callback is again the
  // low word, 0x5678.
  EXPECT_EQ(mci_AVIsPlay(kNotify), 1);
  EXPECT_TRUE(
      SameCalls(mci->calls, {Call(kFile, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT | MCI_NOTIFY)
                                 .Item(MCI_STATUS_MODE)
                                 .Callback(DWORD_PTR{0x5678})}));
}

// --- the file-less driver device ----------------------------------------------

TEST_F(AviWindow, DriverDeviceOpensByNameAndClosesOnce) {
  // openIds hands out IDs one per open, in order, while the fixture's openId is a single fixed
  // answer.
  mci->openIds = {3};
  EXPECT_EQ(mci_AVIDeviceOpen(), 1);
  mci->commandErrors[MCI_CLOSE] = MCIERR_DEVICE_LOCKED;
  // A refused close is reported once, but the device is forgotten all the same, so the next close
  // has nothing to send.
  EXPECT_EQ(mci_AVIDeviceClose(), static_cast<MCIERROR>(MCIERR_DEVICE_LOCKED));
  EXPECT_EQ(mci_AVIDeviceClose(), 0u);  // not open any more: nothing sent
  EXPECT_TRUE(SameCalls(
      mci->calls,
      {Call(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_SHAREABLE | MCI_WAIT).DeviceType("avivideo"),
       Call(3, MCI_CLOSE, MCI_WAIT).NoParams()}));
  // The device is opened by the driver name alone, so no file name may be present.
  EXPECT_TRUE(mci->calls[0].lpstrElementName.empty());
  EXPECT_NE(mci_AVIGetID(), 3u);  // the file device is another one
}

TEST_F(AviWindow, DriverDeviceKeepsOnlyTheLastInstance) {
  // The two opens get 3 and then 4. Only one ID is kept, so the close goes to 4.
  mci->openIds = {3, 4};
  EXPECT_EQ(mci_AVIDeviceOpen(), 1);
  EXPECT_EQ(mci_AVIDeviceOpen(), 1);
  mci->Clear();
  EXPECT_EQ(mci_AVIDeviceClose(), 0u);
  EXPECT_TRUE(SameCalls(mci->calls, {Call(4, MCI_CLOSE, MCI_WAIT).NoParams()}));
}

TEST_F(AviWindow, ARefusedDriverOpenLeavesNothingToClose) {
  mci->commandErrors[MCI_OPEN] = MCIERR_CANNOT_LOAD_DRIVER;
  // A refused open answers 0 and keeps no ID, so the close that follows sends nothing and answers
  // 0 as well.
  EXPECT_EQ(mci_AVIDeviceOpen(), 0);
  mci->Clear();
  EXPECT_EQ(mci_AVIDeviceClose(), 0u);
  EXPECT_TRUE(mci->calls.empty());
}

}  // namespace
