// Shared by the desktop tests: code page 932 bytes of a UTF-8 text, a
// message-box double that records instead of showing anything, and menu
// doubles whose appends run out and whose destroys are counted.
#pragma once
#include <windows.h>

#include <string>

namespace deskt {

inline std::wstring Wide(const char* utf8) {
  wchar_t w[512];
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, w, 512);
  return n > 0 ? std::wstring(w, static_cast<size_t>(n - 1)) : std::wstring();
}

inline std::string Cp932(const char* utf8) {
  const std::wstring w = Wide(utf8);
  char a[1024];
  const int n = WideCharToMultiByte(932, 0, w.c_str(), -1, a, sizeof a, nullptr, nullptr);
  return n > 0 ? std::string(a, static_cast<size_t>(n - 1)) : std::string();
}

struct Box {
  int shown = 0;
  HWND owner = nullptr;
  std::string text, caption;
  UINT type = 0;
};
inline Box box;
inline int WINAPI RecordMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  ++box.shown;
  box.owner = owner;
  box.text = text != nullptr ? text : "";
  box.caption = caption != nullptr ? caption : "";
  box.type = type;
  return IDOK;
}

inline std::string MenuText(HMENU menu, int position) {
  char text[256] = {};
  GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return text;
}

inline int appendsLeft = 0, destroyed = 0;
inline BOOL WINAPI LimitedAppend(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
  if (appendsLeft-- <= 0) return FALSE;
  return AppendMenuA(menu, flags, id, text);
}
inline BOOL WINAPI CountDestroy(HMENU menu) {
  ++destroyed;
  return DestroyMenu(menu);
}

}  // namespace deskt
