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

int received = 0;
LRESULT CALLBACK CountingProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_APP) ++received;
  return DefWindowProcA(w, msg, wp, lp);
}

HWND NewWindow(bool visible, int x = 10, int y = 20) {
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
  ASSERT_NE(CenteringWindow(w.h, 12345), 0);
  RECT r = WindowRectOf(w.h);
  EXPECT_EQ(r.right - r.left, 400) << "size kept";
  EXPECT_EQ(r.left, ((d.right - d.left) - 400) / 2);
  EXPECT_EQ(r.top, ((d.bottom - d.top) - 300) / 2);

  ASSERT_NE(CenteringWindowClient(w.h, 0), 0);
  RECT c{};
  GetClientRect(w.h, &c);
  POINT origin{0, 0};
  ClientToScreen(w.h, &origin);
  EXPECT_LT(c.right, 400) << "the frame takes room";
  EXPECT_EQ(origin.x, ((d.right - d.left) - c.right) / 2);
  EXPECT_EQ(origin.y, ((d.bottom - d.top) - c.bottom) / 2);
  r = WindowRectOf(w.h);
  EXPECT_EQ(origin.x - r.left, (400 - c.right) / 2) << "Wine's frame is as wide left and right";
}

// Scripted rectangles: a 640 x 480 desktop and a frame of 8 pixels left,
// right and bottom and 27 on top around a 384 x 265 client area.
struct Moved {
  int x = -1, y = -1;
  UINT flags = 0;
} moved;
HWND const kDesktop = reinterpret_cast<HWND>(0x100);
HWND WINAPI ScriptDesktop() { return kDesktop; }
BOOL WINAPI ScriptWindowRect(HWND w, RECT* r) {
  *r = w == kDesktop ? RECT{0, 0, 640, 480} : RECT{50, 60, 50 + 400, 60 + 300};
  return TRUE;
}
BOOL WINAPI ScriptClientRect(HWND, RECT* r) {
  *r = {0, 0, 384, 265};
  return TRUE;
}
BOOL WINAPI ScriptClientToScreen(HWND, POINT* p) {
  p->x += 50 + 8;
  p->y += 60 + 27;
  return TRUE;
}
BOOL WINAPI ScriptSetWindowPos(HWND, HWND after, int x, int y, int cx, int cy, UINT flags) {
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
  HWND w = reinterpret_cast<HWND>(0x200);
  EXPECT_EQ(CenteringWindow(w, 0), 7) << "SetWindowPos' result";
  EXPECT_EQ(moved.x, 120);
  EXPECT_EQ(moved.y, 90);
  EXPECT_EQ(moved.flags, static_cast<UINT>(SWP_NOSIZE | SWP_NOZORDER));
  EXPECT_EQ(CenteringWindowClient(w, 0), 7);
  EXPECT_EQ(moved.x, 120) << "client left at 128";
  EXPECT_EQ(moved.y, 80) << "client top at 107";
}

TEST(WindowUtils, ThePumpDispatchesWhatWaitsAndNeverWaits) {
  Window w(false);
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  EXPECT_EQ(PeekWindowMessage(), 0) << "an empty queue returns at once";
  received = 0;
  PostMessageA(w.h, WM_APP, 0, 0);
  PostMessageA(w.h, WM_APP, 0, 0);
  EXPECT_EQ(PeekWindowMessage(), 0);
  EXPECT_EQ(received, 2);
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_APP, WM_APP, PM_NOREMOVE));
}

// Run as a child process by the next test: the pump must end the process
// with code 0 before the 7 below.
TEST(WindowUtils, DISABLED_QuitChild) {
  PostQuitMessage(5);
  PeekWindowMessage();
  ExitProcess(7);
}

TEST(WindowUtils, QuitEndsTheProcessWithExitCodeZero) {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string command = std::string("\"") + self +
                        "\" --gtest_filter=WindowUtils.DISABLED_QuitChild "
                        "--gtest_also_run_disabled_tests";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &si, &pi));
  ASSERT_EQ(WaitForSingleObject(pi.hProcess, 30000), WAIT_OBJECT_0);
  DWORD code = 99;
  GetExitCodeProcess(pi.hProcess, &code);
  EXPECT_EQ(code, 0u);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

TEST(WindowUtils, PlacementsOfVisibleWindowsAreRecordedAndPutBack) {
  Window shown(true, 30, 40), hidden(false, 50, 60), gone(true, 70, 80);
  ASSERT_NE(ReserveWindowPositions(), 0);
  SetWindowPos(shown.h, nullptr, 300, 310, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SetWindowPos(hidden.h, nullptr, 320, 330, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  DestroyWindow(gone.h);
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
  ASSERT_NE(ReserveWindowPositions(), 0);
  EXPECT_EQ(RestoreWindowPositions(), 0);
  EXPECT_EQ(WindowRectOf(shown.h).left, 300);
  EXPECT_EQ(WindowRectOf(shown.h).top, 310);
}

void* NoNode(size_t, size_t) { return nullptr; }

// Without memory for a node the record stops and says so; the window in the
// head node (the top of the Z order) is still put back.
TEST(WindowUtils, ARecordThatRunsOutOfMemoryReportsFailure) {
  Window first(true, 30, 40), second(true, 50, 60);
  qx::ScopedOverride alloc(qx::PlacementAlloc, NoNode);
  EXPECT_EQ(ReserveWindowPositions(), 0);
  SetWindowPos(first.h, nullptr, 300, 310, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SetWindowPos(second.h, nullptr, 320, 330, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(RestoreWindowPositions(), 0);
  const int restored = (WindowRectOf(first.h).left == 30) + (WindowRectOf(second.h).left == 50);
  EXPECT_LE(restored, 1) << "only the head node, which needs no allocation, was kept";
}

}  // namespace
