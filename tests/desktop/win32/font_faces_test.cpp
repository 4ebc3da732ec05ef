// Font faces from Wine's real enumeration with the installed VL Gothic
// faces, the 128-face table, the face menu and the LOGFONTA a face gives.
// The tests run in order: the table only grows.
#include <gtest/gtest.h>
#include <string.h>
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "platform/override.h"
#include "platform/user.h"
#include "qx_utility.h"
#include "tests/desktop/win32/desktop_support.h"

namespace {

using deskt::appendsLeft;
using deskt::CountDestroy;
using deskt::destroyed;
using deskt::LimitedAppend;
using deskt::MenuText;

// The tests reset filterCalls before they count. typesSeen is never reset and gathers the type
// bits of every face KeepAll has seen.
int filterCalls = 0;
DWORD typesSeen = 0;
int QX_API KeepAll(const ENUMLOGFONTEXA* font, DWORD type) {
  ++filterCalls;
  typesSeen |= type;
  EXPECT_EQ(font->elfLogFont.lfCharSet, SHIFTJIS_CHARSET);
  return 1;
}
// Windows gives the vertical variant of a face the same name with a leading '@'; this filter drops
// those.
int QX_API KeepHorizontal(const ENUMLOGFONTEXA* font, DWORD) {
  return font->elfLogFont.lfFaceName[0] != '@';
}
// Counts before it refuses, so a test can tell a refused face from one that was never offered.
int QX_API KeepNone(const ENUMLOGFONTEXA*, DWORD) {
  ++filterCalls;
  return 0;
}

// A copy of the table as it is now, so a later listing can be compared with an earlier one.
std::vector<std::string> Faces() {
  std::vector<std::string> names;
  for (int i = 0; i < NumFaces(); ++i) names.push_back(GetFaceName(i));
  return names;
}

class FontFaces : public testing::Test {
 protected:
  // A memory device context is enough to enumerate fonts, so no window is needed.
  void SetUp() override { dc_ = CreateCompatibleDC(nullptr); }
  void TearDown() override { DeleteDC(dc_); }
  HDC dc_ = nullptr;
};

// The structure is filled with 0x5A first, so a field that SetFontParam failed to write would show
// up as a non-zero value.
LOGFONTA Filled(int height, int weight, const char* name) {
  LOGFONTA lf;
  memset(&lf, 0x5A, sizeof lf);
  SetFontParam(height, weight, name, &lf);
  return lf;
}

// Has to run before any listing. An unused slot reads as an empty string, not null, and the menu
// of an empty table is a valid menu without items. The character set is still 0 because only
// EnumFaces has yet to set it.
TEST_F(FontFaces, BeforeAnyListTheTableIsEmpty) {
  EXPECT_EQ(NumFaces(), 0);
  EXPECT_STREQ(GetFaceName(0), "");
  HMENU menu = CreateFaceMenu(1);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetMenuItemCount(menu), 0);
  DestroyMenu(menu);
  EXPECT_EQ(Filled(16, 400, "x").lfCharSet, 0);
}

TEST_F(FontFaces, ListsTheRealFacesThatTheFilterKeeps) {
  filterCalls = 0;
  EXPECT_EQ(EnumFaces(dc_, SHIFTJIS_CHARSET, KeepAll), 1);
  const std::vector<std::string> all = Faces();
  // Table size and filter calls agree only because the table was empty before this listing and
  // KeepAll refuses nothing.
  EXPECT_EQ(static_cast<int>(all.size()), filterCalls);
  const std::set<std::string> names(all.begin(), all.end());
  // The installed CJK font, by its Japanese face names under code page 932.
  EXPECT_TRUE(names.count(deskt::Cp932("VL ゴシック")));
  EXPECT_TRUE(names.count(deskt::Cp932("@VL Pゴシック")));
  EXPECT_TRUE(typesSeen & TRUETYPE_FONTTYPE);

  // The new faces are appended behind the first listing, so only the entries from all.size() on
  // came through this filter.
  EnumFaces(dc_, SHIFTJIS_CHARSET, KeepHorizontal);
  std::vector<std::string> now = Faces();
  ASSERT_GT(now.size(), all.size());
  for (size_t i = all.size(); i < now.size(); ++i) EXPECT_NE(now[i][0], '@') << now[i];

  // Refusing every face adds none, yet the character set is kept (low byte).
  const int before = NumFaces();
  filterCalls = 0;
  // The character set passed is 0x180; its low byte 0x80 is SHIFTJIS_CHARSET, which SetFontParam
  // then reports below.
  EnumFaces(dc_, 0x100 | SHIFTJIS_CHARSET, KeepNone);
  EXPECT_EQ(filterCalls, static_cast<int>(all.size())) << "a dropped face does not end the listing";
  EXPECT_EQ(NumFaces(), before);
  EXPECT_EQ(Filled(16, 400, "x").lfCharSet, SHIFTJIS_CHARSET);

  // A second identical call lists every face again; no filter keeps all.
  EnumFaces(dc_, SHIFTJIS_CHARSET, nullptr);
  now = Faces();
  ASSERT_EQ(now.size(), static_cast<size_t>(before) + all.size());
  EXPECT_EQ(std::vector<std::string>(now.end() - all.size(), now.end()), all);
}

TEST_F(FontFaces, TheMenuListsTheTableInOrder) {
  // Relies on the faces listed by the test before. At least three are needed for the two allowed
  // appends to run out before the table does.
  ASSERT_GE(NumFaces(), 3);
  HMENU menu = CreateFaceMenu(1000);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(GetMenuItemCount(menu), NumFaces());
  for (int i = 0; i < NumFaces(); ++i) {
    EXPECT_EQ(GetMenuItemID(menu, i), static_cast<UINT>(1000 + i));
    EXPECT_EQ(MenuText(menu, i), GetFaceName(i));
  }
  DestroyMenu(menu);

  qx::ScopedOverride a(qx::user.AppendMenuA, LimitedAppend);
  qx::ScopedOverride d(qx::user.DestroyMenu, CountDestroy);
  appendsLeft = 2;
  destroyed = 0;
  // When an item cannot be added, no partial menu is returned: the result is null and the
  // unfinished menu is destroyed once.
  EXPECT_EQ(CreateFaceMenu(1000), nullptr);
  EXPECT_EQ(destroyed, 1);
}

TEST_F(FontFaces, SetFontParamFillsEveryFieldAndCutsLongNames) {
  LOGFONTA lf = Filled(16, 400, "VL Gothic");
  EXPECT_EQ(lf.lfHeight, 16);
  EXPECT_EQ(lf.lfWidth, 8);
  EXPECT_EQ(lf.lfEscapement, 0);
  EXPECT_EQ(lf.lfOrientation, 0);
  EXPECT_EQ(lf.lfWeight, 400);
  // The three fields are unsigned bytes, so a sum of 0 means that each of them is 0.
  EXPECT_EQ(lf.lfItalic + lf.lfUnderline + lf.lfStrikeOut, 0);
  EXPECT_EQ(lf.lfOutPrecision, OUT_DEFAULT_PRECIS);
  EXPECT_EQ(lf.lfClipPrecision, CLIP_DEFAULT_PRECIS);
  EXPECT_EQ(lf.lfQuality, 2);
  EXPECT_EQ(lf.lfPitchAndFamily, 1);
  EXPECT_STREQ(lf.lfFaceName, "VL Gothic");
  // The width is half the height, truncated toward zero: 16 gives 8 and -15 gives -7, not -8.
  EXPECT_EQ(Filled(-15, 700, "").lfWidth, -7);

  // The face name is the last field of LOGFONTA, so a name copied too far would run into after. Of
  // the 40 letters 31 are kept, which with the NUL fills the 32 bytes of lfFaceName.
  struct {
    LOGFONTA lf;
    char after[16];
  } guarded;
  memset(&guarded, 0x5A, sizeof guarded);
  const std::string longName(40, 'N');
  SetFontParam(12, 400, longName.c_str(), &guarded.lf);
  EXPECT_EQ(std::string(guarded.lf.lfFaceName), std::string(31, 'N'));
  for (char c : guarded.after) EXPECT_EQ(c, 0x5A);
  EXPECT_STREQ(Filled(12, 400, nullptr).lfFaceName, "");
  // There is nothing to compare here; the call passes by returning without touching the null
  // structure.
  SetFontParam(12, 400, "x", nullptr);
}

TEST_F(FontFaces, TheTableStopsAt128FacesAndTheListingGoesOn) {
  // Each listing adds its faces again (4 with VL Gothic alone): 128 listings
  // fill the table from any font with a Shift-JIS face.
  for (int i = 0; i < 128 && NumFaces() < 128; ++i) EnumFaces(dc_, SHIFTJIS_CHARSET, KeepAll);
  ASSERT_EQ(NumFaces(), 128) << "no Shift-JIS face installed";
  filterCalls = 0;
  EXPECT_EQ(EnumFaces(dc_, SHIFTJIS_CHARSET, KeepAll), 1);
  EXPECT_GT(filterCalls, 1) << "every face is still reported";
  EXPECT_EQ(NumFaces(), 128);
  // Index 127 is the last slot. Indexes outside the table give null, unlike the empty string of an
  // unused slot.
  EXPECT_NE(GetFaceName(127)[0], '\0');
  EXPECT_EQ(GetFaceName(128), nullptr);
  EXPECT_EQ(GetFaceName(-1), nullptr);
}

}  // namespace
