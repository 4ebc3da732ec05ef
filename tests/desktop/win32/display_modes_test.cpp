// Display modes against Wine's real display settings (Xvfb with the virtual
// desktop: 27 modes that really switch, registry mode 1024 x 768 x 32), and
// scripted settings for the lists and refusals Wine does not produce.
#include <gtest/gtest.h>
#include <stddef.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/override.h"
#include "platform/user.h"
#include "qx_utility.h"
#include "tests/desktop/win32/desktop_support.h"

namespace {

using deskt::box;
using deskt::appendsLeft;
using deskt::CountDestroy;
using deskt::destroyed;
using deskt::LimitedAppend;
using deskt::MenuText;

// Calls that reach the display settings, counted around the real entries.
struct Calls {
  // tests rises for a call flagged CDS_TEST and changes for one with flags 0, so a mode that
  // passes its test and is then set adds one to each.
  int enumerated = 0, tests = 0, changes = 0;
};
Calls calls;
// The count rises before the call is forwarded, so the failing call that ends a listing is counted
// as well.
BOOL WINAPI CountEnum(LPCSTR device, DWORD n, DEVMODEA* mode) {
  ++calls.enumerated;
  return EnumDisplaySettingsA(device, n, mode);
}
// A mode is tested first, then changed dynamically: nothing goes to the
// registry and no other flag is set.
void ExpectTestOrDynamicChange(DWORD flags) {
  EXPECT_TRUE(flags == CDS_TEST || flags == 0) << "flags " << flags;
}
// Forwards to the real settings, so a test that goes through this double really switches the
// display.
LONG WINAPI CountChange(DEVMODEA* mode, DWORD flags) {
  ExpectTestOrDynamicChange(flags);
  // The conditional yields the chosen counter itself, not a copy, so the increment lands in tests
  // or in changes.
  ++(flags == CDS_TEST ? calls.tests : calls.changes);
  return ChangeDisplaySettingsA(mode, flags);
}

// Every record handed to the display settings is the zero-filled 148-byte
// form with only dmSize set.
void ExpectFreshRecord(const DEVMODEA* mode) {
  EXPECT_EQ(mode->dmSize, 148);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(mode);
  const size_t sizeAt = offsetof(DEVMODEA, dmSize);
  int nonZero = 0;
  // dmSize is the one field allowed to be set, so its two bytes are skipped. The other 146 are
  // counted instead of being checked one by one, which gives at most one failure per record.
  for (size_t i = 0; i < 148; ++i)
    if ((i < sizeAt || i >= sizeAt + sizeof mode->dmSize) && bytes[i] != 0) ++nonZero;
  EXPECT_EQ(nonZero, 0) << "bytes set before the system filled the record";
}

struct Mode {
  DWORD width, height, bits, frequency;
};
// Modes in the order in which the scripted settings list them. SetUp does not clear this, so a
// test that installs ScriptedEnum has to fill it first.
std::vector<Mode> scripted;
Mode scriptedRegistry{640, 480, 16, 60};
bool registryReadable = true;
// Answers by mode number from scripted, or with scriptedRegistry for the registry request. FALSE
// for a number past the end is what tells the caller that the list is over.
BOOL WINAPI ScriptedEnum(LPCSTR device, DWORD n, DEVMODEA* mode) {
  ++calls.enumerated;
  EXPECT_EQ(device, nullptr);
  ExpectFreshRecord(mode);
  Mode m{};
  // ENUM_REGISTRY_SETTINGS is a huge DWORD, so it has to be recognised before the range check.
  // Otherwise it would look like a number past the end and the registry mode could never be read.
  if (n == ENUM_REGISTRY_SETTINGS) {
    if (!registryReadable) return FALSE;
    m = scriptedRegistry;
  } else if (n < scripted.size()) {
    m = scripted[n];
  } else {
    return FALSE;
  }
  mode->dmPelsWidth = m.width;
  mode->dmPelsHeight = m.height;
  mode->dmBitsPerPel = m.bits;
  mode->dmDisplayFrequency = m.frequency;
  return TRUE;
}

// Separate answers for the CDS_TEST call and the real change, so a test can let a mode pass the
// first and fail the second.
LONG testAnswer = DISP_CHANGE_SUCCESSFUL, changeAnswer = DISP_CHANGE_SUCCESSFUL;
std::vector<Mode> applied;  // every mode offered to the scripted settings
LONG WINAPI ScriptedChange(DEVMODEA* mode, DWORD flags) {
  ExpectTestOrDynamicChange(flags);
  // Tests and changes are both recorded, so a mode that passes its test appears twice. The fields
  // are read without a null check: this double needs a real record.
  applied.push_back({mode->dmPelsWidth, mode->dmPelsHeight, mode->dmBitsPerPel,
                     mode->dmDisplayFrequency});
  ++(flags == CDS_TEST ? calls.tests : calls.changes);
  return flags == CDS_TEST ? testAnswer : changeAnswer;
}

// Calls the system directly and not through qx::user, so it sees the real display whatever is
// overridden and leaves the counters alone.
Mode Current() {
  DEVMODEA m{};
  m.dmSize = 148;
  EXPECT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &m));
  return {m.dmPelsWidth, m.dmPelsHeight, m.dmBitsPerPel, m.dmDisplayFrequency};
}

// Puts recording doubles around the message box and the display settings for each test. Tests that
// need scripted answers override the same entry again inside their body. The library's mode table
// and current index are not reset here, so they carry over from test to test, and a test that
// depends on them lists modes first.
class DisplayModes : public testing::Test {
 protected:
  void SetUp() override {
    calls = {};
    box = {};
    applied.clear();
    testAnswer = changeAnswer = DISP_CHANGE_SUCCESSFUL;
    registryReadable = true;
  }
  // Whatever a test did, the display goes back to the registry mode.
  void TearDown() override { ChangeDisplaySettingsA(nullptr, 0); }
  qx::ScopedOverride<decltype(qx::user.MessageBoxA)> boxes_{qx::user.MessageBoxA,
                                                            deskt::RecordMessageBox};
  qx::ScopedOverride<decltype(qx::user.EnumDisplaySettingsA)> enum_{qx::user.EnumDisplaySettingsA,
                                                                    CountEnum};
  qx::ScopedOverride<decltype(qx::user.ChangeDisplaySettingsA)> change_{
      qx::user.ChangeDisplaySettingsA, CountChange};
};

// Looks a mode up by a record that carries only its size, depth and rate. The position it returns
// therefore shows both that the mode was kept and where it was sorted; -1 means that it is not in
// the table.
int Index(DWORD width, DWORD height, DWORD bits, DWORD frequency) {
  DEVMODEA m{};
  m.dmSize = 148;
  m.dmPelsWidth = width;
  m.dmPelsHeight = height;
  m.dmBitsPerPel = bits;
  m.dmDisplayFrequency = frequency;
  return SearchModeIndex(&m);
}

// Runs first: the state the library has at load.
TEST_F(DisplayModes, BeforeAnyListTheTableIsEmptyAndNothingIsSwitched) {
  EXPECT_EQ(NumDisplayModes(), 0);
  EXPECT_EQ(NumCurrentDisplay(), 0);
  EXPECT_EQ(ChangeResolution(nullptr, 0), 1) << "index 0 is the one in force";
  EXPECT_EQ(ChangeResolution(nullptr, 1), 0) << "no entry 1";
  EXPECT_EQ(RestoreResolution(nullptr), 0) << "no registry mode has been read";
  EXPECT_EQ(calls.tests + calls.changes + calls.enumerated, 0);
  // An empty table still gives a menu, only without entries. A null result is kept for a menu that
  // could not be built.
  HMENU menu = CreateDisplayModeMenu(1);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetMenuItemCount(menu), 0);
  DestroyMenu(menu);
}

TEST_F(DisplayModes, ListsTheRealModesOfOneResolutionSorted) {
  EXPECT_EQ(EnumDevModes(640, 480, 60), -1) << "the registry mode is 1024 x 768";
  EXPECT_EQ(NumDisplayModes(), 3);
  EXPECT_EQ(NumCurrentDisplay(), -1);
  EXPECT_EQ(Index(640, 480, 8, 60), 0);
  EXPECT_EQ(Index(640, 480, 16, 60), 1);
  EXPECT_EQ(Index(640, 480, 32, 60), 2);
  EXPECT_EQ(Index(640, 480, 32, 75), -1);
  EXPECT_EQ(SearchModeIndex(nullptr), -1);

  // Only the low 16 bits of each argument count.
  EXPECT_EQ(EnumDevModes(0x10000 | 1024, 0x30000 | 768, 0x10000), 2);
  EXPECT_EQ(NumCurrentDisplay(), 2);
  EXPECT_EQ(NumDisplayModes(), 3);

  EXPECT_EQ(EnumDevModes(640, 480, 61), -1) << "every real rate is 60 Hz";
  EXPECT_EQ(NumDisplayModes(), 0);
  EXPECT_EQ(NumCurrentDisplay(), 2) << "a listing that found no mode keeps the index";
  EXPECT_EQ(box.shown, 0);
}

TEST_F(DisplayModes, FiltersRatesSortsAndKeepsTheFirst64) {
  qx::ScopedOverride e(qx::user.EnumDisplaySettingsA, ScriptedEnum);
  scripted = {{640, 480, 16, 75}, {640, 480, 8, 60},  {800, 600, 16, 60}, {640, 480, 16, 60},
              {640, 480, 32, 59}, {640, 480, 32, 0},  {640, 480, 8, 4},   {640, 480, 24, 1},
              {640, 480, 32, 0xFFFFFFFF}, {640, 400, 16, 60}};
  EXPECT_EQ(EnumDevModes(640, 480, 60), 1) << "the registry mode 640 x 480 x 16 at 60";
  const Mode expected[] = {{640, 480, 8, 60}, {640, 480, 16, 60}, {640, 480, 16, 75},
                           {640, 480, 24, 1}, {640, 480, 32, 0},  {640, 480, 32, 0xFFFFFFFF}};
  ASSERT_EQ(NumDisplayModes(), 6);
  for (int i = 0; i < 6; ++i) {
    const Mode& m = expected[i];
    EXPECT_EQ(Index(m.width, m.height, m.bits, m.frequency), i);
  }
  // 10 modes, then the failing 11th call, then the registry mode.
  EXPECT_EQ(calls.enumerated, 12);

  scripted.clear();
  for (DWORD f = 200; f > 130; --f) scripted.push_back({640, 480, 16, f});
  calls = {};
  EXPECT_EQ(EnumDevModes(640, 480, 0), -1);
  EXPECT_EQ(NumDisplayModes(), 64);
  EXPECT_EQ(Index(640, 480, 16, 137), 0) << "the first 64 listed, sorted";
  EXPECT_EQ(Index(640, 480, 16, 200), 63);
  EXPECT_EQ(Index(640, 480, 16, 136), -1);
  EXPECT_EQ(calls.enumerated, 65) << "the listing stops at 64 modes";

  // A mode listed twice: the search, and so the registry mode's index, is
  // the first of the equal entries.
  scripted = {{640, 480, 16, 60}, {640, 480, 8, 60}, {640, 480, 16, 60}, {640, 480, 32, 60}};
  EXPECT_EQ(EnumDevModes(640, 480, 0), 1);
  EXPECT_EQ(Index(640, 480, 16, 60), 1);
  EXPECT_EQ(Index(640, 480, 32, 60), 3);
}

TEST_F(DisplayModes, AnUnreadableRegistryModeShowsTheErrorBox) {
  EXPECT_EQ(EnumDevModes(1024, 768, 0), 2);
  qx::ScopedOverride e(qx::user.EnumDisplaySettingsA, ScriptedEnum);
  scripted = {{640, 480, 16, 60}, {640, 480, 8, 60}};
  registryReadable = false;
  EXPECT_EQ(EnumDevModes(640, 480, 0), -1);
  EXPECT_EQ(box.shown, 1);
  EXPECT_EQ(box.owner, nullptr);
  EXPECT_EQ(box.text, deskt::Cp932("現在のディスプレーモードの情報が取得できません。"));
  EXPECT_EQ(box.caption, deskt::Cp932("ｴﾗｰ"));
  EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONERROR));
  EXPECT_EQ(NumDisplayModes(), 2) << "the table stays filled and sorted";
  EXPECT_EQ(Index(640, 480, 8, 60), 0);
  EXPECT_EQ(NumCurrentDisplay(), -1) << "the old table's index means nothing in this one";
}

// A new table whose registry mode cannot be read forgets the old table's
// index (which would make a switch to that index a no-op), but a table mode
// that was in force is still restored; a listing that finds no mode keeps it.
TEST_F(DisplayModes, ANewTableWithoutItsRegistryModeForgetsTheOldIndex) {
  qx::ScopedOverride e(qx::user.EnumDisplaySettingsA, ScriptedEnum);
  qx::ScopedOverride c(qx::user.ChangeDisplaySettingsA, ScriptedChange);
  scripted = {{640, 480, 16, 60}, {640, 480, 8, 60}, {800, 600, 8, 60}, {800, 600, 16, 60}};
  ASSERT_EQ(EnumDevModes(640, 480, 0), 1);  // the registry mode, 16 bits
  ASSERT_EQ(ChangeResolution(nullptr, 0), 1);
  registryReadable = false;
  EXPECT_EQ(EnumDevModes(800, 600, 0), -1);
  EXPECT_EQ(NumCurrentDisplay(), -1);
  applied.clear();
  EXPECT_EQ(ChangeResolution(nullptr, 0), 1);
  ASSERT_EQ(applied.size(), 2u) << "switched, not taken as in force";
  EXPECT_EQ(applied[1].width, 800u);
  EXPECT_EQ(NumCurrentDisplay(), 0);
  EXPECT_EQ(EnumDevModes(1, 1, 0), -1);  // no mode at all
  EXPECT_EQ(NumCurrentDisplay(), 0);
  applied.clear();
  EXPECT_EQ(RestoreResolution(nullptr), 1);
  ASSERT_EQ(applied.size(), 2u) << "the registry mode read before, applied";
  EXPECT_EQ(applied[1].width, 640u);
  EXPECT_EQ(applied[1].bits, 16u);
  EXPECT_EQ(RestoreResolution(nullptr), 0) << "restored";
  EXPECT_EQ(applied.size(), 2u);
}

TEST_F(DisplayModes, MenusCarryTheCodePage932CaptionsAndTableIds) {
  EnumDevModes(640, 480, 0);
  HMENU menu = CreateDisplayModeMenu(100);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(GetMenuItemCount(menu), 3);
  const char* bits[] = {"8", "16", "32"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(GetMenuItemID(menu, i), static_cast<UINT>(100 + i));
    const std::string caption =
        deskt::Cp932((std::string("フルスクリーン（") + bits[i] + " bit color at 60 hz)").c_str());
    EXPECT_EQ(MenuText(menu, i), caption);
  }
  DestroyMenu(menu);

  // Only the 16-bit entry: its id keeps the table index.
  menu = CreateDisplayModeMenu2(200, [](const DEVMODEA* m) -> int { return m->dmBitsPerPel == 16; });
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(GetMenuItemCount(menu), 1);
  // 200 plus table index 1, although the entry stands at menu position 0. The id can thus be
  // turned back into an index for ChangeResolution.
  EXPECT_EQ(GetMenuItemID(menu, 0), 201u);
  DestroyMenu(menu);
  menu = CreateDisplayModeMenu2(200, [](const DEVMODEA*) -> int { return 0; });
  ASSERT_NE(menu, nullptr) << "a filter that refuses all gives an empty menu";
  EXPECT_EQ(GetMenuItemCount(menu), 0);
  DestroyMenu(menu);

  qx::ScopedOverride e(qx::user.EnumDisplaySettingsA, ScriptedEnum);
  // Sorted, these become 8 bits at 0xFFFFFFFF, 16 at 0, 32 at 1 and 32 at 75. The captions show
  // the first rate as a signed -1 and give both 0 and 1 as the default frequency.
  scripted = {{640, 480, 16, 0}, {640, 480, 32, 1}, {640, 480, 32, 75}, {640, 480, 8, 0xFFFFFFFF}};
  EnumDevModes(640, 480, 60);
  menu = CreateDisplayModeMenu(7);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(GetMenuItemCount(menu), 4);
  EXPECT_EQ(MenuText(menu, 0), deskt::Cp932("フルスクリーン（8 bit color at -1 hz)"));
  EXPECT_EQ(MenuText(menu, 1), deskt::Cp932("フルスクリーン（16 bit color, default frequency)"));
  EXPECT_EQ(MenuText(menu, 2), deskt::Cp932("フルスクリーン（32 bit color, default frequency)"));
  EXPECT_EQ(MenuText(menu, 3), deskt::Cp932("フルスクリーン（32 bit color at 75 hz)"));
  DestroyMenu(menu);
}

HMENU WINAPI NoMenu() { return nullptr; }

TEST_F(DisplayModes, AMenuThatCannotBeBuiltIsDestroyed) {
  EnumDevModes(640, 480, 0);
  qx::ScopedOverride a(qx::user.AppendMenuA, LimitedAppend);
  qx::ScopedOverride d(qx::user.DestroyMenu, CountDestroy);
  // The table has three entries, so the first append works and the second fails. The half-built
  // menu must be destroyed once and null returned, or its handle would leak.
  appendsLeft = 1;
  destroyed = 0;
  EXPECT_EQ(CreateDisplayModeMenu(1), nullptr);
  EXPECT_EQ(destroyed, 1);
  qx::ScopedOverride c(qx::user.CreateMenu, NoMenu);
  EXPECT_EQ(CreateDisplayModeMenu2(1, nullptr), nullptr);
  // No menu was created this time, so there is nothing to destroy and the count stays at 1.
  EXPECT_EQ(destroyed, 1);
}

TEST_F(DisplayModes, SwitchesForRealAndRestoresTheRegistryMode) {
  // The -1 also means that no entry of this table is in force, so the switch below cannot be
  // skipped as already done.
  ASSERT_EQ(EnumDevModes(640, 480, 0), -1);
  const int sixteen = Index(640, 480, 16, 60);
  ASSERT_EQ(ChangeResolution(nullptr, sixteen), 1);
  const Mode now = Current();
  EXPECT_EQ(now.width, 640u);
  EXPECT_EQ(now.height, 480u);
  EXPECT_EQ(now.bits, 16u);
  EXPECT_EQ(NumCurrentDisplay(), sixteen);
  EXPECT_EQ(calls.tests, 1);
  EXPECT_EQ(calls.changes, 1);

  EXPECT_EQ(ChangeResolution(nullptr, sixteen), 1) << "already in force";
  // Still the one test and one change from before: asking for the index in force answers 1 without
  // reaching the settings.
  EXPECT_EQ(calls.tests + calls.changes, 2);

  // The registry mode is not in this table: it is applied directly.
  EXPECT_EQ(RestoreResolution(nullptr), 1);
  const Mode back = Current();
  EXPECT_EQ(back.width, 1024u);
  EXPECT_EQ(back.height, 768u);
  EXPECT_EQ(back.bits, 32u);
  EXPECT_EQ(NumCurrentDisplay(), -1);
  // 0 does not only mean failure: it is also the answer when there is nothing to restore.
  EXPECT_EQ(RestoreResolution(nullptr), 0) << "already restored";
  EXPECT_EQ(calls.tests + calls.changes, 4);
  EXPECT_EQ(box.shown, 0);

  // With the registry mode in the table, restoring switches to its entry.
  ASSERT_EQ(EnumDevModes(1024, 768, 0), 2);
  ASSERT_EQ(ChangeResolution(nullptr, 0), 1);
  EXPECT_EQ(Current().bits, 8u);
  EXPECT_EQ(RestoreResolution(nullptr), 1);
  EXPECT_EQ(Current().bits, 32u);
  EXPECT_EQ(NumCurrentDisplay(), 2);
}

TEST_F(DisplayModes, AnIndexOutsideTheTableIsRefusedWithoutASwitch) {
  EnumDevModes(640, 480, 0);
  EXPECT_EQ(ChangeResolution(nullptr, 3), 0);
  // After this listing -1 is the index in force, which is a different case, so the negative probe
  // is -2.
  EXPECT_EQ(ChangeResolution(nullptr, -2), 0);
  // 2^30 times a 148-byte record is 37 times 2^32, which wraps to 0 in 32-bit arithmetic. Only a
  // check of the index itself catches such a value.
  EXPECT_EQ(ChangeResolution(nullptr, 1 << 30), 0);
  EXPECT_EQ(calls.tests + calls.changes, 0);
  EXPECT_EQ(NumCurrentDisplay(), -1);
}

TEST_F(DisplayModes, ARestartIsRefusedWithTheWarningBoxOwnedByTheHost) {
  EnumDevModes(1024, 768, 0);
  qx::ScopedOverride c(qx::user.ChangeDisplaySettingsA, ScriptedChange);
  // The refusal comes from the test call, so the real change is never tried.
  testAnswer = DISP_CHANGE_RESTART;
  // An invented handle is enough, because RecordMessageBox stores the owner without using it.
  HWND owner = reinterpret_cast<HWND>(0x1234);
  EXPECT_EQ(ChangeResolution(owner, 0), 0);
  EXPECT_EQ(box.owner, owner);
  EXPECT_EQ(box.text, deskt::Cp932("再起動の必要があります。\n他のアプリケーションを終了してから\n"
                                   "もう一度実行してください\n"));
  EXPECT_EQ(box.caption, deskt::Cp932("警告"));
  EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
  // The registry mode (entry 2) is the one in force: going back needs no call.
  EXPECT_EQ(calls.tests, 1);
  EXPECT_EQ(calls.changes, 0);
  EXPECT_EQ(box.shown, 1);
  EXPECT_EQ(NumCurrentDisplay(), 2);
}

TEST_F(DisplayModes, TheChainBackToTheRegistryModeEndsAfterOneAttempt) {
  EnumDevModes(1024, 768, 0);
  qx::ScopedOverride c(qx::user.ChangeDisplaySettingsA, ScriptedChange);
  // Entry 0 in force, then a display that refuses everything.
  ASSERT_EQ(ChangeResolution(nullptr, 0), 1);
  applied.clear();
  calls = {};
  testAnswer = DISP_CHANGE_FAILED;
  EXPECT_EQ(ChangeResolution(nullptr, 1), 0);
  ASSERT_EQ(applied.size(), 2u) << "the mode, then the registry mode once";
  EXPECT_EQ(applied[0].bits, 16u);
  EXPECT_EQ(applied[1].bits, 32u);
  EXPECT_EQ(calls.changes, 0);
  EXPECT_EQ(box.shown, 0) << "other refusals show nothing";
  EXPECT_EQ(NumCurrentDisplay(), 0);
  EXPECT_EQ(RestoreResolution(nullptr), 0);
  EXPECT_EQ(applied.size(), 3u);

  // The registry mode outside the table: applied once, then given up.
  EnumDevModes(640, 480, 0);
  ASSERT_EQ(NumCurrentDisplay(), -1);
  testAnswer = DISP_CHANGE_SUCCESSFUL;
  ASSERT_EQ(ChangeResolution(nullptr, 1), 1);
  applied.clear();
  testAnswer = DISP_CHANGE_SUCCESSFUL;
  changeAnswer = DISP_CHANGE_FAILED;  // passes the test, fails the change
  EXPECT_EQ(ChangeResolution(nullptr, 2), 0);
  ASSERT_EQ(applied.size(), 4u) << "test and change of the mode, then of the registry mode";
  EXPECT_EQ(applied[2].width, 1024u);
  EXPECT_EQ(NumCurrentDisplay(), 1) << "entry 1 is still in force";
  // Each later restore tries once more, until the display takes it.
  EXPECT_EQ(RestoreResolution(nullptr), 0);
  EXPECT_EQ(applied.size(), 6u);
  changeAnswer = DISP_CHANGE_SUCCESSFUL;
  EXPECT_EQ(RestoreResolution(nullptr), 1);
  EXPECT_EQ(applied.size(), 8u);
  EXPECT_EQ(NumCurrentDisplay(), -1);
  EXPECT_EQ(RestoreResolution(nullptr), 0) << "restored";
  EXPECT_EQ(applied.size(), 8u);
}

}  // namespace
