// Desktop exports reached as a host reaches them: qx_utility.dll loaded by
// name, on Wine's real display settings, fonts, windows, drives and code
// page 932.
#include <gtest/gtest.h>
#include <string.h>
#include <windows.h>

#include <string>

#include "qx_utility.h"
#include "tests/host/host_dll.h"
#include "tests/support/bad_arguments.h"

namespace {

using qxtest::CaseFolder;

// Calls the desktop exports of the DLL one area at a time: display modes, fonts, windows, drives,
// code pages and an edited text record. Expected values are fixed or asked of Windows itself, and
// this helper supplies the Japanese ones as code page 932 bytes, without the terminator that the
// conversion count includes, or empty when the conversion fails. The bad-argument cases then pass
// null, invalid and out-of-range values; where they compare nothing, coming back from the call is
// the check.
std::string Cp932(const wchar_t* text) {
  char a[256];
  const int n = WideCharToMultiByte(932, 0, text, -1, a, sizeof a, nullptr, nullptr);
  return n > 0 ? std::string(a, static_cast<size_t>(n - 1)) : std::string();
}

TEST(DesktopHost, ListsDisplayModesWithTheirMenu) {
  auto enumModes = QX_PROC(EnumDevModes);
  auto count = QX_PROC(NumDisplayModes);
  auto current = QX_PROC(NumCurrentDisplay);
  auto menuOf = QX_PROC(CreateDisplayModeMenu);
  auto change = QX_PROC(ChangeResolution);
  auto restore = QX_PROC(RestoreResolution);
  // The 2 is an index: three modes are counted, current() gives 2 as well, and change() takes 2
  // but not 3.
  ASSERT_EQ(enumModes(1024, 768, 60), 2);
  EXPECT_EQ(count(), 3);
  HMENU menu = menuOf(40);
  ASSERT_NE(menu, nullptr);
  char text[128] = {};
  // MF_BYCOMMAND finds the entry by its id, 41, one above the 40 given to menuOf, so its position
  // in the menu does not matter.
  GetMenuStringA(menu, 41, text, sizeof text, MF_BYCOMMAND);
  // The literal is split after \xff08 because a hex escape takes in every hex digit that follows,
  // and the 16 would become part of it.
  EXPECT_EQ(std::string(text), Cp932(L"\x30d5\x30eb\x30b9\x30af\x30ea\x30fc\x30f3\xff08"
                                     L"16 bit color at 60 hz)"));
  // The menu is attached to no window, so nothing else would destroy it.
  DestroyMenu(menu);

  // Real switches are tested in the desktop program, which runs alone; here
  // only calls that need none.
  EXPECT_EQ(current(), 2);
  EXPECT_EQ(change(nullptr, 2), 1);
  // 3 equals the count and is therefore one past the last index.
  EXPECT_EQ(change(nullptr, 3), 0);
  EXPECT_EQ(restore(nullptr), 1) << "the registry mode is the one in force";
  EXPECT_EQ(enumModes(640, 480, 0), -1);
}

// Carries QX_API because the DLL calls back through this pointer, and both sides must agree on the
// calling convention.
int QX_API KeepFace(const ENUMLOGFONTEXA*, DWORD) { return 1; }

TEST(DesktopHost, GathersFontFacesAndFillsAFont) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(QX_PROC(EnumFaces)(dc, SHIFTJIS_CHARSET, KeepFace), 1);
  // The DC goes before the names are read, so the gathered table must not depend on it.
  DeleteDC(dc);
  const int faces = QX_PROC(NumFaces)();
  ASSERT_GT(faces, 0);
  const char* name = QX_PROC(GetFaceName)(0);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(QX_PROC(GetFaceName)(128), nullptr);
  LOGFONTA lf{};
  QX_PROC(SetFontParam)(-20, FW_BOLD, name, &lf);
  // The width comes out as half the height with its sign kept: -20 / 2 = -10.
  EXPECT_EQ(lf.lfWidth, -10);
  // The charset is not an argument of SetFontParam, yet it must be the one the faces were listed
  // for.
  EXPECT_EQ(lf.lfCharSet, SHIFTJIS_CHARSET);
  EXPECT_STREQ(lf.lfFaceName, name);
  HFONT font = CreateFontIndirectA(&lf);
  EXPECT_NE(font, nullptr) << "a usable font";
  DeleteObject(font);
}

TEST(DesktopHost, CentresAWindowAndPumpsWithoutWaiting) {
  HWND w = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(w, nullptr);
  EXPECT_NE(QX_PROC(CenteringWindow)(w, 0), 0);
  RECT r{}, d{};
  GetWindowRect(w, &r);
  GetWindowRect(GetDesktopWindow(), &d);
  // Both rectangles are in screen coordinates. A desktop 1024 wide would put the left edge at
  // (1024 - 300) / 2 = 362.
  EXPECT_EQ(r.left, (d.right - d.left - 300) / 2);
  // Called while the window is still open, and must return instead of waiting for a message.
  EXPECT_EQ(QX_PROC(PeekWindowMessage)(), 0);
  // Saved placements touch every program's windows: they are tested in the
  // desktop program, which runs alone.
  DestroyWindow(w);
}

TEST(DesktopHost, ScansDrivesAndConvertsCodePages) {
  // The expected type is asked of Windows, since what z: maps to depends on the setup.
  EXPECT_EQ(QX_PROC(EnumDriveTypes)(), GetDriveTypeA("z:/"));
  EXPECT_EQ(QX_PROC(ScanDriveForVolumeLabel)("NO SUCH LABEL"), 0);
  EXPECT_EQ(QX_PROC(ScanDriveForVolumeLabel3)("NO SUCH LABEL", 'a', 'z', DRIVE_CDROM), 0);

  const std::string japanese = Cp932(L"\x65e5\x672c\x8a9e");
  WCHAR wide[8];
  // With -1 the terminator must be copied too, or the comparison would read past the text. Three
  // characters need four WCHARs here, and 3 x 2 + 1 = 7 bytes on the way back.
  QX_PROC(code_AnsiToWide)(wide, japanese.c_str(), -1);
  EXPECT_EQ(std::wstring(wide), L"\x65e5\x672c\x8a9e");
  char back[16];
  QX_PROC(code_WideToGeneric)(back, wide, sizeof back);
  EXPECT_EQ(std::string(back), japanese);

  auto toAnsi = QX_PROC(code_GenericToAnsi);
  auto toGeneric = QX_PROC(code_AnsiToGeneric);
  // Both names must lead to one address, so calling toGeneric below covers the other as well.
  EXPECT_EQ(reinterpret_cast<void*>(toAnsi), reinterpret_cast<void*>(toGeneric));
  char copy[8];
  // The fill shows that a count of 3 writes three bytes and no terminator: the fourth is still
  // '#'.
  memset(copy, '#', sizeof copy);
  toGeneric(copy, "abcdef", 3);
  EXPECT_EQ(std::string(copy, 4), "abc#");
}

TEST(DesktopHost, EditsAnImeTextRecord) {
  ImeTextRecord r;
  // The start text is one character of two bytes. A capacity of 4 leaves room for x and y, and z
  // is dropped.
  QX_PROC(imm_InitCompositionString)(&r, "\x82\xa0", nullptr, 4, 0);
  auto add = QX_PROC(imm_AddChar);
  add('x', &r);
  add('y', &r);
  add('z', &r);
  EXPECT_STREQ(r.resultText, "\x82\xa0xy");
  auto back = QX_PROC(imm_BackSpace);
  back(&r);
  back(&r);
  EXPECT_STREQ(r.resultText, "\x82\xa0");
  // The first two calls took y and x, one byte each; this one must take both bytes of the
  // remaining character, or the length would be 1.
  back(&r);
  EXPECT_EQ(r.resultLength, 0);
  // Only the lookup is tested here; calls with null and invalid contexts are among the bad
  // arguments.
  EXPECT_NE(QX_PROC(imm_GetCompositionString), nullptr);
}


// ---- Bad arguments ----

// Each code-page copy refuses a null side or a count of 0 or below but -1.
template <class D, class S>
void CopyRefusals(void(QX_API* copy)(D*, const S*, int), const S* text) {
  D dst[8];
  // The pattern is compared bytewise afterwards, so the check works for char and WCHAR
  // destinations alike.
  memset(dst, 0x5A, sizeof dst);
  const std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(dst),
                                    reinterpret_cast<uint8_t*>(dst) + sizeof dst);
  copy(nullptr, text, 4);
  copy(nullptr, text, -1);
  copy(dst, nullptr, 4);
  // With -1 the length comes from the text itself, so a null text must be refused before it is
  // measured.
  copy(dst, nullptr, -1);
  copy(dst, text, 0);
  copy(dst, text, -2);
  copy(dst, text, INT_MIN);
  EXPECT_EQ(memcmp(dst, before.data(), sizeof dst), 0) << "a refused copy wrote";
}

TEST(BadArguments, Desktop) {
  ASSERT_NE(qxhost::Dll(), nullptr);
  qxtest::RunBadArguments({
      {"SearchModeIndex: null mode", [](const CaseFolder&) {
        EXPECT_EQ(QX_PROC(SearchModeIndex)(nullptr), -1);
      }},
      {"CreateDisplayModeMenu2: null filter", [](const CaseFolder&) {
        HMENU menu = QX_PROC(CreateDisplayModeMenu2)(100, nullptr);
        // A null filter may give a menu or null. Both pass, but a menu that comes back has to be
        // destroyed here.
        if (menu != nullptr) DestroyMenu(menu);
      }},
      {"ChangeResolution, RestoreResolution: null and invalid owners, indices outside",
          [](const CaseFolder&) {
            for (HWND owner : {HWND{}, qxtest::kBadWindow}) {
              // A null owner is no reason to refuse, as the display mode test above passes one and
              // gets 1; the indices are.
              for (int index : {-1, INT_MIN, 9999}) EXPECT_EQ(QX_PROC(ChangeResolution)(owner, index), 0);
              EXPECT_EQ(QX_PROC(RestoreResolution)(owner), 0);
            }
          }},
      {"CenteringWindow, CenteringWindowClient: null and invalid windows", [](const CaseFolder&) {
        for (HWND window : {HWND{}, qxtest::kBadWindow}) {
          QX_PROC(CenteringWindow)(window, 0);
          QX_PROC(CenteringWindowClient)(window, 0);
        }
      }},
      {"ScanDriveForVolumeLabel*: null labels, reversed ranges", [](const CaseFolder&) {
        QX_PROC(ScanDriveForVolumeLabel)(nullptr);
        QX_PROC(ScanDriveForVolumeLabel2)(nullptr, 'a', 'z');
        QX_PROC(ScanDriveForVolumeLabel3)(nullptr, 'a', 'z', DRIVE_FIXED);
        // A range from z down to a holds no letter, so the result is 0 whatever the drives are.
        EXPECT_EQ(QX_PROC(ScanDriveForVolumeLabel2)("x", 'z', 'a'), 0);
        EXPECT_EQ(QX_PROC(ScanDriveForVolumeLabel3)(nullptr, 'z', 'a', DRIVE_FIXED), 0);
      }},
      {"EnumFaces: null and invalid DCs", [](const CaseFolder&) {
        QX_PROC(EnumFaces)(nullptr, DEFAULT_CHARSET, nullptr);
        QX_PROC(EnumFaces)(qxtest::kBadDC, DEFAULT_CHARSET, nullptr);
      }},
      {"SetFontParam: null face name and font", [](const CaseFolder&) {
        LOGFONTA font;
        // Filled with X so that the empty face name below can only come from the call.
        memset(&font, 'X', sizeof font);
        QX_PROC(SetFontParam)(12, FW_NORMAL, nullptr, &font);
        EXPECT_EQ(font.lfFaceName[0], '\0');
        QX_PROC(SetFontParam)(12, FW_NORMAL, "Face", nullptr);
        QX_PROC(SetFontParam)(-12, -1, nullptr, nullptr);
      }},
      {"GetFaceName: indices outside the table", [](const CaseFolder&) {
        for (int index : {-1, 128, INT_MIN, INT_MAX})
          EXPECT_EQ(QX_PROC(GetFaceName)(index), nullptr) << index;
      }},
      {"imm_*: null records and strings, invalid context, negative capacity", [](const CaseFolder&) {
        QX_PROC(imm_InitCompositionString)(nullptr, "a", "b", 10, 1);
        QX_PROC(imm_AddChar)('a', nullptr);
        QX_PROC(imm_BackSpace)(nullptr);
        QX_PROC(imm_GetCompositionString)(nullptr, GCS_RESULTSTR, nullptr);
        // Static storage starts zeroed, and each later call finds what the one before left in the
        // record.
        static ImeTextRecord record;
        QX_PROC(imm_InitCompositionString)(&record, nullptr, nullptr, 0, 1);
        for (HIMC context : {HIMC{}, reinterpret_cast<HIMC>(qxtest::kBadHandle)})
          QX_PROC(imm_GetCompositionString)(context, GCS_RESULTSTR | GCS_RESULTCLAUSE | GCS_COMPREADSTR,
                                            &record);
        // With INT_MAX the text is ab plus x, which three backspaces empty; a negative capacity
        // tests them on a record that may hold nothing.
        for (int capacity : {-1, INT_MIN, INT_MAX}) {
          QX_PROC(imm_InitCompositionString)(&record, "ab", "cd", capacity, 1);
          QX_PROC(imm_AddChar)('x', &record);
          QX_PROC(imm_BackSpace)(&record);
          QX_PROC(imm_BackSpace)(&record);
          QX_PROC(imm_BackSpace)(&record);
        }
      }},
      {"code_*: null sides, zero and negative counts", [](const CaseFolder&) {
        // CopyRefusals passes a count of 4 with this text of three units, terminator included,
        // which works only because a refused copy reads nothing.
        const WCHAR wide[] = L"ab";
        CopyRefusals(QX_PROC(code_AnsiToWide), "ab");
        CopyRefusals(QX_PROC(code_GenericToWide), "ab");
        CopyRefusals(QX_PROC(code_WideToAnsi), wide);
        CopyRefusals(QX_PROC(code_WideToGeneric), wide);
        CopyRefusals(QX_PROC(code_GenericToAnsi), "ab");
        CopyRefusals(QX_PROC(code_AnsiToGeneric), "ab");
      }},
  });
}

}  // namespace
