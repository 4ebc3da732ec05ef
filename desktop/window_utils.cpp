// Window centring, the non-blocking message pump, and the saved placements of
// the visible top-level windows.
#include <stdlib.h>
#include <string.h>

#include "desktop/window_utils.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "qx_utility.h"

namespace qx {

void* (*PlacementAlloc)(size_t count, size_t size) = calloc;

namespace {

struct WindowPlacementNode {
  HWND window;  // null: a free node
  WINDOWPLACEMENT placement;
  WindowPlacementNode* next;
};

WindowPlacementNode savedPlacements;

void ClearPlacements() {
  WindowPlacementNode* node = savedPlacements.next;
  while (node != nullptr) {
    WindowPlacementNode* next = node->next;
    free(node);
    node = next;
  }
  memset(&savedPlacements, 0, sizeof savedPlacements);
}

// A node that cannot be allocated ends the enumeration, so the record's
// result tells the host that not every window was kept.
BOOL CALLBACK RecordWindowPlacement(HWND window, LPARAM list) {
  if (!user.IsWindowVisible(window)) return TRUE;
  WindowPlacementNode* node = reinterpret_cast<WindowPlacementNode*>(list);
  while (node->window != nullptr && node->next != nullptr) node = node->next;
  if (node->window != nullptr) {
    auto* added = static_cast<WindowPlacementNode*>(PlacementAlloc(1, sizeof(WindowPlacementNode)));
    if (added == nullptr) return FALSE;
    node->next = added;
    node = added;
  }
  node->window = window;
  node->placement.length = sizeof(WINDOWPLACEMENT);
  user.GetWindowPlacement(window, &node->placement);
  return TRUE;
}

RECT WindowRect(HWND window) {
  RECT r{};
  user.GetWindowRect(window, &r);
  return r;
}

// Moves the window so its frame, or its client area, is centred on the
// desktop; offsets count from the desktop's origin (top-level windows).
BOOL CenterOnDesktop(HWND window, bool byClientArea) {
  const RECT d = WindowRect(user.GetDesktopWindow());
  const RECT r = WindowRect(window);
  int left = ((d.right - d.left) - (r.right - r.left)) / 2;
  int top = ((d.bottom - d.top) - (r.bottom - r.top)) / 2;
  if (byClientArea) {
    RECT c{};
    user.GetClientRect(window, &c);
    POINT topLeft{c.left, c.top}, bottomRight{c.right, c.bottom};
    user.ClientToScreen(window, &topLeft);
    user.ClientToScreen(window, &bottomRight);
    left = ((d.right - d.left) - (bottomRight.x - topLeft.x)) / 2 - topLeft.x + r.left;
    top = ((d.bottom - d.top) - (bottomRight.y - topLeft.y)) / 2 - topLeft.y + r.top;
  }
  return user.SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

}  // namespace
}  // namespace qx

extern "C" BOOL QX_API CenteringWindow(HWND window, int) {
  return qx::CenterOnDesktop(window, false);
}

extern "C" BOOL QX_API CenteringWindowClient(HWND window, int) {
  return qx::CenterOnDesktop(window, true);
}

extern "C" int QX_API PeekWindowMessage(void) {
  MSG msg;
  while (qx::user.PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    if (qx::user.GetMessageA(&msg, nullptr, 0, 0) == 0) qx::kernel.ExitProcess(0);
    qx::user.TranslateMessage(&msg);
    qx::user.DispatchMessageA(&msg);
  }
  return 0;
}

extern "C" BOOL QX_API ReserveWindowPositions(void) {
  qx::ClearPlacements();
  return qx::user.EnumWindows(qx::RecordWindowPlacement,
                              reinterpret_cast<LPARAM>(&qx::savedPlacements));
}

extern "C" int QX_API RestoreWindowPositions(void) {
  for (qx::WindowPlacementNode* node = &qx::savedPlacements; node != nullptr; node = node->next)
    if (node->window != nullptr) qx::user.SetWindowPlacement(node->window, &node->placement);
  qx::ClearPlacements();
  return 0;
}
