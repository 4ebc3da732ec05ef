// Window centring, the message pump and saved placements on Wine's real
// window manager (Xvfb with the virtual desktop), plus the centring
// arithmetic on scripted rectangles.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "desktop/window_utils.h"
#include "platform/override.h"
#include "platform/user.h"
#include "qx_utility.h"

namespace {

// Counts WM_APP only, a message the system does not send by itself, so window traffic cannot
// disturb the count.
int received = 0;
LRESULT CALLBACK CountingProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_APP) ++received;
  return DefWindowProcA(w, msg, wp, lp);
}

HWND NewWindow(bool visible, int x = 10, int y = 20) {
  // The initialiser of a static local runs once, so the class is registered by the first window
  // and reused by the later ones.
  static const char* cls = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "qx desktop test window";
    RegisterClassA(&wc);
    return "qx desktop test window";
  }();
  HWND w = CreateWindowExA(0, cls, "test", WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0), x, y,
                           400, 300, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  EXPECT_NE(w, nullptr);
  return w;
}

RECT WindowRectOf(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return r;
}

// Destroys the window at the end of the test. The IsWindow check allows a test to destroy it
// earlier.
struct Window {
  HWND h;
  explicit Window(bool visible, int x = 10, int y = 20) : h(NewWindow(visible, x, y)) {}
  ~Window() {
    if (IsWindow(h)) DestroyWindow(h);
  }
};

TEST(WindowUtils, CentresTheFrameOrTheClientAreaOnTheRealDesktop) {
  Window w(true);
  const RECT d = WindowRectOf(GetDesktopWindow());
  // The odd second argument has to leave the result as it is: on a desktop 640 wide, the left edge
  // lands at (640 - 400) / 2 = 120.
  ASSERT_NE(CenteringWindow(w.h, 12345), 0);
  RECT r = WindowRectOf(w.h);
  EXPECT_EQ(r.right - r.left, 400) << "size kept";
  EXPECT_EQ(r.left, ((d.right - d.left) - 400) / 2);
  EXPECT_EQ(r.top, ((d.bottom - d.top) - 300) / 2);

  ASSERT_NE(CenteringWindowClient(w.h, 0), 0);
  RECT c{};
  GetClientRect(w.h, &c);
  POINT origin{0, 0};
  // Client coordinates begin at (0, 0), so converting that point gives the screen position of the
  // client area's corner.
  ClientToScreen(w.h, &origin);
  EXPECT_LT(c.right, 400) << "the frame takes room";
  EXPECT_EQ(origin.x, ((d.right - d.left) - c.right) / 2);
  EXPECT_EQ(origin.y, ((d.bottom - d.top) - c.bottom) / 2);
  r = WindowRectOf(w.h);
  // The distance from the frame's edge to the client area is one border, which is half of what the
  // frame takes from the width.
  EXPECT_EQ(origin.x - r.left, (400 - c.right) / 2) << "Wine's frame is as wide left and right";
}

// Scripted rectangles: the desktop, the window's frame, its client area and
// the frame's left and top widths that ClientToScreen adds.
struct Scene {
  RECT desktop, window;
  // A size is enough for the client area, because its rectangle starts at (0, 0).
  LONG clientWidth, clientHeight, frameLeft, frameTop;
} scene;
struct Moved {
  // No case below expects -1, so a SetWindowPos call that never came cannot pass for a correct
  // one.
  int x = -1, y = -1;
  UINT flags = 0;
} moved;
// Made-up handles that the scripts only compare; they do not stand for existing windows.
HWND const kDesktop = reinterpret_cast<HWND>(0x100);
HWND const kScripted = reinterpret_cast<HWND>(0x200);
HWND WINAPI ScriptDesktop() { return kDesktop; }
BOOL WINAPI ScriptWindowRect(HWND w, RECT* r) {
  *r = w == kDesktop ? scene.desktop : scene.window;
  return TRUE;
}
BOOL WINAPI ScriptClientRect(HWND, RECT* r) {
  *r = {0, 0, scene.clientWidth, scene.clientHeight};
  return TRUE;
}
BOOL WINAPI ScriptClientToScreen(HWND, POINT* p) {
  // Adds to the point like the real function, so a start other than (0, 0) would carry through to
  // the result.
  p->x += scene.window.left + scene.frameLeft;
  p->y += scene.window.top + scene.frameTop;
  return TRUE;
}
// The sizes are checked to be 0 because SWP_NOSIZE makes them meaningless. The answer 7 is a
// recognisable value: the tests expect it back unchanged from the centring functions.
BOOL WINAPI ScriptSetWindowPos(HWND w, HWND after, int x, int y, int cx, int cy, UINT flags) {
  EXPECT_EQ(w, kScripted);
  EXPECT_EQ(after, nullptr);
  EXPECT_EQ(cx, 0);
  EXPECT_EQ(cy, 0);
  moved = {x, y, flags};
  return 7;
}

TEST(WindowUtils, CentringArithmeticOnAScriptedDesktop) {
  qx::ScopedOverride a(qx::user.GetDesktopWindow, ScriptDesktop);
  qx::ScopedOverride b(qx::user.GetWindowRect, ScriptWindowRect);
  qx::ScopedOverride c(qx::user.GetClientRect, ScriptClientRect);
  qx::ScopedOverride d(qx::user.ClientToScreen, ScriptClientToScreen);
  qx::ScopedOverride e(qx::user.SetWindowPos, ScriptSetWindowPos);
  // For the first case the frame goes to (640 - 400) / 2 = 120 and (480 - 300) / 2 = 90. The
  // client call takes (640 - 384) / 2 = 128 less 8, and (480 - 265) / 2 = 107 less 27. The second
  // desktop is also 640 x 480, and its corner at (-100, -50) must not shift the results.
  const struct Case {
    const char* what;
    Scene scene;
    POINT frame, client;  // where each call moves the window
  } cases[] = {
      // Frame of 8 left, right and bottom and 27 on top around 384 x 265:
      // the client area's corner lands at (128, 107).
      {"640 x 480 desktop", {{0, 0, 640, 480}, {50, 60, 450, 360}, 384, 265, 8, 27},
       {120, 90}, {120, 80}},
      {"offsets count from the origin, not the desktop's corner",
       {{-100, -50, 540, 430}, {50, 60, 450, 360}, 384, 265, 8, 27}, {120, 90}, {120, 80}},
      // (640 - 701) / 2 = -30, (480 - 481) / 2 = 0; client: (640 - 685) / 2 =
      // -22, less 8; (480 - 446) / 2 = 17, less 27.
      {"halves truncate toward zero", {{0, 0, 640, 480}, {0, 0, 701, 481}, 685, 446, 8, 27},
       {-30, 0}, {-30, -10}},
  };
  for (const Case& k : cases) {
    scene = k.scene;
    moved = {};
    EXPECT_EQ(CenteringWindow(kScripted, 0), 7) << k.what << ": SetWindowPos' result";
    EXPECT_EQ(moved.x, k.frame.x) << k.what;
    EXPECT_EQ(moved.y, k.frame.y) << k.what;
    EXPECT_EQ(moved.flags, static_cast<UINT>(SWP_NOSIZE | SWP_NOZORDER)) << k.what;
    // Cleared between the two calls, so the client checks cannot pass on what the frame call left
    // behind.
    moved = {};
    EXPECT_EQ(CenteringWindowClient(kScripted, 0), 7) << k.what;
    EXPECT_EQ(moved.x, k.client.x) << k.what << ": client area";
    EXPECT_EQ(moved.y, k.client.y) << k.what << ": client area";
    EXPECT_EQ(moved.flags, static_cast<UINT>(SWP_NOSIZE | SWP_NOZORDER)) << k.what;
  }
}

TEST(WindowUtils, ThePumpDispatchesWhatWaitsAndNeverWaits) {
  Window w(false);
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  EXPECT_EQ(PeekWindowMessage(), 0) << "an empty queue returns at once";
  // The queue was drained above, so from here on only the two posted messages can raise the count.
  received = 0;
  PostMessageA(w.h, WM_APP, 0, 0);
  PostMessageA(w.h, WM_APP, 0, 0);
  EXPECT_EQ(PeekWindowMessage(), 0);
  EXPECT_EQ(received, 2);
  // Nothing may be left over: both messages were taken out in the one call.
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_APP, WM_APP, PM_NOREMOVE));
}

// Run as a child process by the next test: the pump must end the process
// with code 0 before the 7 below.
TEST(WindowUtils, DISABLED_QuitChild) {
  // A code other than 0, so that the parent can tell a fixed exit code from one taken over from
  // the quit message.
  PostQuitMessage(5);
  PeekWindowMessage();
  ExitProcess(7);
}

TEST(WindowUtils, QuitEndsTheProcessWithExitCodeZero) {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  // The quotes keep a path with spaces together. The second flag is needed because gtest skips
  // names that begin with DISABLED_ even when the filter selects them.
  std::string command = std::string("\"") + self +
                        "\" --gtest_filter=WindowUtils.DISABLED_QuitChild "
                        "--gtest_also_run_disabled_tests";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // CreateProcessA may write to the command line, so it gets the string's own buffer and not
  // c_str().
  ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &si, &pi));
  // The limit of 30 seconds turns a child that hangs into a failure instead of blocking the run.
  ASSERT_EQ(WaitForSingleObject(pi.hProcess, 30000), WAIT_OBJECT_0);
  // Starts at a value that neither outcome of the child uses, so a failed query cannot look like
  // exit code 0.
  DWORD code = 99;
  GetExitCodeProcess(pi.hProcess, &code);
  EXPECT_EQ(code, 0u);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

TEST(WindowUtils, PlacementsOfVisibleWindowsAreRecordedAndPutBack) {
  // One window for each course: moved after recording, hidden while recording, and destroyed
  // before the restore, which has to get past the dead handle.
  Window shown(true, 30, 40), hidden(false, 50, 60), gone(true, 70, 80);
  ASSERT_NE(ReserveWindowPositions(), 0);
  SetWindowPos(shown.h, nullptr, 300, 310, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SetWindowPos(hidden.h, nullptr, 320, 330, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  DestroyWindow(gone.h);
  // Returns 0 here too, so the result says nothing about how many windows moved; the rectangles
  // are checked for that.
  EXPECT_EQ(RestoreWindowPositions(), 0);
  EXPECT_EQ(WindowRectOf(shown.h).left, 30);
  EXPECT_EQ(WindowRectOf(shown.h).top, 40);
  EXPECT_EQ(WindowRectOf(hidden.h).left, 320) << "hidden when recorded: not touched";

  // The record is empty now: a second restore moves nothing.
  SetWindowPos(shown.h, nullptr, 300, 310, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(RestoreWindowPositions(), 0);
  EXPECT_EQ(WindowRectOf(shown.h).left, 300);

  // Recording again replaces the record; restoring at once moves nothing.
  ReserveWindowPositions();
  // The call just before recorded the same windows; this one must succeed without the record
  // having been used up in between.
  ASSERT_NE(ReserveWindowPositions(), 0);
  EXPECT_EQ(RestoreWindowPositions(), 0);
  EXPECT_EQ(WindowRectOf(shown.h).left, 300);
  EXPECT_EQ(WindowRectOf(shown.h).top, 310);
}

// Takes the arguments of calloc and fails each request, so no node can be added behind the head.
void* NoNode(size_t, size_t) { return nullptr; }

// Without memory for a node the record stops and says so; the window in the
// head node (the top of the Z order) is still put back.
BOOL CALLBACK FirstVisible(HWND window, LPARAM found) {
  // EnumWindows goes from the top of the Z order downwards, so the first visible window is the
  // topmost one. Returning FALSE ends the walk there.
  if (!IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

TEST(WindowUtils, ARecordThatRunsOutOfMemoryReportsFailure) {
  Window first(true, 30, 40), second(true, 50, 60);
  // Raises the window without moving it, so its position is still (50, 60) when it is recorded.
  SetWindowPos(second.h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  HWND top = nullptr;
  EnumWindows(FirstVisible, reinterpret_cast<LPARAM>(&top));
  // The rest depends on this: if another window were on top, that one would take the head node and
  // neither test window would be recorded.
  ASSERT_EQ(top, second.h) << "the window the head node records";
  qx::ScopedOverride alloc(qx::PlacementAlloc, NoNode);
  EXPECT_EQ(ReserveWindowPositions(), 0);
  SetWindowPos(first.h, nullptr, 300, 310, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SetWindowPos(second.h, nullptr, 320, 330, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // The failed recording still left one usable entry. It puts second back from 320 to 50, while
  // first keeps the 300 it was moved to.
  EXPECT_EQ(RestoreWindowPositions(), 0);
  EXPECT_EQ(WindowRectOf(second.h).left, 50) << "the head node needs no allocation";
  EXPECT_EQ(WindowRectOf(first.h).left, 300) << "no node for it";
}

}  // namespace
