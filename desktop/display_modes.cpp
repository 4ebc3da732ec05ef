// Display modes of one resolution, sorted, with the registry mode to return
// to; menus of them, and full-screen switches through the display settings.
#include <stdlib.h>
#include <string.h>

#include "desktop/mode_order.h"
#include "platform/user.h"
#include "qx_utility.h"

namespace qx {
namespace {

constexpr int kMaxModes = 64;
constexpr WORD kDevModeSize = 148;  // the form modes are read and passed in

DEVMODEA displayModes[kMaxModes];
int displayModeCount = 0;
int currentModeIndex = 0;
DEVMODEA savedMode;
bool savedModeRead = false;  // EnumDevModes has read the registry mode
// A mode of an earlier table may be in force although the index says -1 (the
// table was replaced without its registry mode): a restore still applies it.
bool restorePending = false;

// "現在のディスプレーモードの情報が取得できません。" / "ｴﾗｰ"
const char kNoModeText[] =
    "\x8c\xbb\x8d\xdd\x82\xcc\x83"
    "f\x83"
    "B\x83X\x83v\x83\x8c\x81[\x83\x82\x81[\x83h\x82\xcc\x8f\xee\x95\xf1\x82\xaa\x8e\xe6\x93\xbe"
    "\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x81"
    "B";
const char kNoModeCaption[] = "\xb4\xd7\xb0";
// "再起動の必要があります。\n他のアプリケーションを終了してから\n
//  もう一度実行してください\n" / "警告"
const char kRestartText[] =
    "\x8d\xc4\x8bN\x93\xae\x82\xcc\x95K\x97v\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb7\x81"
    "B\n\x91\xbc\x82\xcc\x83"
    "A\x83v\x83\x8a\x83P\x81[\x83V\x83\x87\x83\x93\x82\xf0\x8fI\x97\xb9\x82\xb5\x82\xc4\x82\xa9"
    "\x82\xe7\n\x82\xe0\x82\xa4\x88\xea\x93x\x8e\xc0\x8ds\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3"
    "\x82\xa2\n";
const char kRestartCaption[] = "\x8cx\x8d\x90";

ModeKey KeyOf(const DEVMODEA& m) {
  return {m.dmPelsWidth, m.dmPelsHeight, m.dmBitsPerPel, m.dmDisplayFrequency};
}

int CompareDisplayModes(const void* a, const void* b) {
  return CompareModeKeys(KeyOf(*static_cast<const DEVMODEA*>(a)),
                         KeyOf(*static_cast<const DEVMODEA*>(b)));
}

// The display calls read dmSize to learn the structure's size, so it is set after the zeroing and
// before each query.
void ClearMode(DEVMODEA* m) {
  memset(m, 0, sizeof *m);
  m->dmSize = kDevModeSize;
}

// CDS_TEST asks for the verdict without switching. A mode that needs a restart therefore ends in a
// message with the screen unchanged, and only a mode that passes is really set.
bool ApplyDisplayMode(HWND owner, DEVMODEA* mode) {
  const LONG r = user.ChangeDisplaySettingsA(mode, CDS_TEST);
  if (r == DISP_CHANGE_RESTART) {
    user.MessageBoxA(owner, kRestartText, kRestartCaption, MB_OK | MB_ICONWARNING);
    return false;
  }
  if (r != DISP_CHANGE_SUCCESSFUL) return false;
  return user.ChangeDisplaySettingsA(mode, 0) == DISP_CHANGE_SUCCESSFUL;
}

// Switching to a table entry; a failure goes back to the registry mode unless
// this switch is that attempt itself, so the chain ends after one try.
int ChangeTo(HWND owner, int index, bool restoreOnFailure);

int Restore(HWND owner) {
  if (!savedModeRead) return 0;
  const int i = SearchModeIndex(&savedMode);
  if (i >= 0) return ChangeTo(owner, i, false);
  if (currentModeIndex == -1 && !restorePending) return 0;
  // Marked restored only once applied: after a refusal the next call tries again.
  if (!ApplyDisplayMode(owner, &savedMode)) return 0;
  currentModeIndex = -1;
  restorePending = false;
  return 1;
}

int ChangeTo(HWND owner, int index, bool restoreOnFailure) {
  if (index == currentModeIndex) return 1;
  if (index < 0 || index >= displayModeCount) return 0;
  if (!ApplyDisplayMode(owner, &displayModes[index])) {
    if (restoreOnFailure) Restore(owner);
    return 0;
  }
  currentModeIndex = index;
  restorePending = false;
  return 1;
}

// An item's command id is firstId plus the table index, so filtered modes leave gaps: with firstId
// 100 and entry 1 rejected, entries 0 and 2 get ids 100 and 102. Subtracting firstId gives the
// index ChangeResolution takes.
HMENU BuildModeMenu(UINT firstId, DisplayModeFilter filter) {
  HMENU menu = user.CreateMenu();
  if (menu == nullptr) return nullptr;
  for (int i = 0; i < displayModeCount; ++i) {
    const DEVMODEA& m = displayModes[i];
    if (filter != nullptr && filter(&m) == 0) continue;
    char caption[kModeCaptionSize];
    FormatModeCaption(caption, m.dmBitsPerPel, m.dmDisplayFrequency);
    if (!user.AppendMenuA(menu, MF_STRING, firstId + static_cast<UINT>(i), caption)) {
      // A partly filled menu is destroyed, so the caller gets a complete menu or null.
      user.DestroyMenu(menu);
      return nullptr;
    }
  }
  return menu;
}

}  // namespace
}  // namespace qx

extern "C" int QX_API EnumDevModes(unsigned width, unsigned height, unsigned minFrequency) {
  using namespace qx;
  width &= 0xFFFF;
  height &= 0xFFFF;
  minFrequency &= 0xFFFF;
  displayModeCount = 0;
  for (DWORD n = 0; displayModeCount < kMaxModes; ++n) {
    DEVMODEA m;
    ClearMode(&m);
    if (!user.EnumDisplaySettingsA(nullptr, n, &m)) break;
    if (m.dmPelsWidth == width && m.dmPelsHeight == height &&
        FrequencyAcceptable(m.dmDisplayFrequency, minFrequency))
      displayModes[displayModeCount++] = m;
  }
  // A listing that found no mode changes nothing else; a new table's modes
  // are not the old table's, so its index names nothing in force.
  if (displayModeCount == 0) return -1;
  if (currentModeIndex != -1) restorePending = true;
  currentModeIndex = -1;
  qsort(displayModes, static_cast<size_t>(displayModeCount), sizeof displayModes[0],
        CompareDisplayModes);
  DEVMODEA registry;
  ClearMode(&registry);
  if (!user.EnumDisplaySettingsA(nullptr, ENUM_REGISTRY_SETTINGS, &registry)) {
    user.MessageBoxA(nullptr, kNoModeText, kNoModeCaption, MB_OK | MB_ICONERROR);
    return -1;
  }
  savedMode = registry;
  savedModeRead = true;
  restorePending = false;
  currentModeIndex = SearchModeIndex(&savedMode);
  return currentModeIndex;
}

extern "C" int QX_API NumDisplayModes(void) { return qx::displayModeCount; }

extern "C" int QX_API NumCurrentDisplay(void) { return qx::currentModeIndex; }

// Compares only the size, depth and rate; modes equal in all four give the lowest index.
extern "C" int QX_API SearchModeIndex(const DEVMODEA* mode) {
  if (mode == nullptr) return -1;
  const qx::ModeKey key = qx::KeyOf(*mode);
  for (int i = 0; i < qx::displayModeCount; ++i)
    if (qx::CompareModeKeys(qx::KeyOf(qx::displayModes[i]), key) == 0) return i;
  return -1;
}

extern "C" HMENU QX_API CreateDisplayModeMenu(UINT firstId) {
  return qx::BuildModeMenu(firstId, nullptr);
}

extern "C" HMENU QX_API CreateDisplayModeMenu2(UINT firstId, DisplayModeFilter filter) {
  return qx::BuildModeMenu(firstId, filter);
}

extern "C" int QX_API ChangeResolution(HWND owner, int index) {
  return qx::ChangeTo(owner, index, true);
}

extern "C" int QX_API RestoreResolution(HWND owner) { return qx::Restore(owner); }
