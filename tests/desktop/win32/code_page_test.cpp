// Code-page conversion on Wine's real code page 932 tables, with the
// terminator stored at count - 1 whatever the conversion managed.
#include <gtest/gtest.h>
#include <string.h>
#include <windows.h>

#include <string>

#include "qx_utility.h"
#include "tests/desktop/win32/desktop_support.h"

namespace {

// The expected bytes in the tests below are code page 932, so a different active code page would
// make them fail for reasons unrelated to the conversions.
TEST(CodePage, TheAnsiCodePageIs932) { EXPECT_EQ(GetACP(), 932u); }

TEST(CodePage, AnsiToWideSizesFromTheSourceOrCutsAtTheCount) {
  using Fn = void(QX_API*)(WCHAR*, const char*, int);
  // Both exports must meet the same expectations, so each runs through the identical checks.
  for (Fn convert : {Fn(code_AnsiToWide), Fn(code_GenericToWide)}) {
    const std::string text = "a" + deskt::Cp932("漢");  // 3 bytes, 2 characters
    WCHAR w[8];
    wmemset(w, L'#', 8);
    // With -1 the count comes from the source bytes plus one, 3 + 1 = 4, although only two
    // characters result. The string therefore ends at index 2, and index 3 holds the forced
    // terminator.
    convert(w, text.c_str(), -1);
    EXPECT_EQ(std::wstring(w), deskt::Wide("a漢"));
    EXPECT_EQ(w[3], L'\0') << "the count is 4: terminated at index 3";
    EXPECT_EQ(w[4], L'#');

    wmemset(w, L'#', 8);
    // All three slots could hold text, but the last is given up to the terminator, so 'c' is lost.
    convert(w, "abcde", 3);
    EXPECT_EQ(std::wstring(w), L"ab") << "terminated at index 2";
    EXPECT_EQ(w[3], L'#');

    wmemset(w, L'#', 8);
    convert(w, "abc", 1);
    EXPECT_EQ(w[0], L'\0');
    EXPECT_EQ(w[1], L'#');
  }
}

TEST(CodePage, WideToAnsiTerminatesWhereTheRoomEnds) {
  using Fn = void(QX_API*)(char*, const WCHAR*, int);
  for (Fn convert : {Fn(code_WideToAnsi), Fn(code_WideToGeneric)}) {
    const std::wstring two = deskt::Wide("日本");
    char a[16];
    memset(a, '#', sizeof a);
    convert(a, two.c_str(), -1);  // count 3: two bytes of room for four
    EXPECT_EQ(a[2], '\0');
    // Only an upper bound is checked, because how much a conversion leaves behind when it runs out
    // of room is not pinned down here.
    EXPECT_LE(strlen(a), 2u);
    EXPECT_EQ(a[3], '#');

    memset(a, '#', sizeof a);
    // Two double-byte characters and the terminator need exactly 5 bytes.
    convert(a, two.c_str(), 5);
    EXPECT_EQ(std::string(a), deskt::Cp932("日本"));

    const std::wstring caption = deskt::Wide("フルスクリーン（32 bit color at 75 hz)");
    char round[128];
    convert(round, caption.c_str(), sizeof round);
    EXPECT_EQ(std::string(round), deskt::Cp932("フルスクリーン（32 bit color at 75 hz)"));
    WCHAR back[128];
    code_AnsiToWide(back, round, -1);
    EXPECT_EQ(std::wstring(back), caption);
  }
}

TEST(CodePage, NullPointersAndBadCountsLeaveMemoryUntouched) {
  WCHAR w[4];
  char a[4];
  wmemset(w, L'#', 4);
  memset(a, '#', 4);
  code_AnsiToWide(w, nullptr, -1);
  code_AnsiToWide(nullptr, "abc", 4);
  code_AnsiToWide(w, "abc", 0);
  code_AnsiToWide(w, "abc", -5);
  code_WideToAnsi(a, nullptr, -1);
  code_WideToAnsi(nullptr, L"abc", 4);
  code_WideToAnsi(a, L"abc", 0);
  code_GenericToWide(w, nullptr, 4);
  code_WideToGeneric(a, nullptr, 4);
  // The explicit length compares all four elements, so a stray NUL would show as well. The calls
  // with a null destination are tested only by returning normally.
  EXPECT_EQ(std::wstring(w, 4), L"####");
  EXPECT_EQ(std::string(a, 4), "####");
}

}  // namespace
