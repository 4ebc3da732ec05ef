// Font faces of one character set, gathered through the host's filter, as a
// menu, and LOGFONTA records for a chosen face.
#include <string.h>

#include "desktop/face_table.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "qx_utility.h"

namespace qx {
namespace {

// Every reported font goes through the filter (none: every font is kept);
// the enumeration always goes on, faces past the 128th are dropped.
int CALLBACK CollectFace(const LOGFONTA* font, const TEXTMETRICA*, DWORD fontType, LPARAM filter) {
  const auto* reported = reinterpret_cast<const ENUMLOGFONTEXA*>(font);
  const auto keep = reinterpret_cast<FaceFilter>(filter);
  if (keep != nullptr && keep(reported, fontType) == 0) return 1;
  AddFace(reported->elfLogFont.lfFaceName);
  return 1;
}

}  // namespace
}  // namespace qx

extern "C" int QX_API EnumFaces(HDC dc, int charSet, FaceFilter filter) {
  LOGFONTA query;
  memset(&query, 0, sizeof query);
  query.lfCharSet = static_cast<BYTE>(charSet & 0xFF);
  const int result =
      qx::gdi.EnumFontFamiliesExA(dc, &query, qx::CollectFace, reinterpret_cast<LPARAM>(filter), 0);
  qx::SetLastFaceCharSet(charSet);
  return result;
}

extern "C" HMENU QX_API CreateFaceMenu(int firstId) {
  HMENU menu = qx::user.CreateMenu();
  if (menu == nullptr) return nullptr;
  const int count = NumFaces();
  for (int i = 0; i < count; ++i) {
    if (!qx::user.AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(firstId + i),
                              GetFaceName(i))) {
      qx::user.DestroyMenu(menu);
      return nullptr;
    }
  }
  return menu;
}

extern "C" void QX_API SetFontParam(int height, int weight, const char* faceName, LOGFONTA* font) {
  if (font == nullptr) return;
  font->lfHeight = height;
  font->lfWidth = height / 2;
  font->lfEscapement = 0;
  font->lfOrientation = 0;
  font->lfWeight = weight;
  font->lfItalic = 0;
  font->lfUnderline = 0;
  font->lfStrikeOut = 0;
  font->lfCharSet = static_cast<BYTE>(qx::LastFaceCharSet() & 0xFF);
  font->lfOutPrecision = OUT_DEFAULT_PRECIS;
  font->lfClipPrecision = CLIP_DEFAULT_PRECIS;
  font->lfQuality = PROOF_QUALITY;
  font->lfPitchAndFamily = FIXED_PITCH;
  // A name longer than the field is cut, so the record always ends in a NUL.
  size_t n = 0;
  while (faceName != nullptr && n < sizeof font->lfFaceName - 1 && faceName[n] != '\0') ++n;
  if (n > 0) memcpy(font->lfFaceName, faceName, n);
  font->lfFaceName[n] = '\0';
}
