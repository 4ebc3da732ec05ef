// Composition results taken from Wine's real input method manager (a result
// injected into a window's context and read inside its WM_IME_COMPOSITION),
// and from a scripted manager for exact sizes, clauses, readings and errors.
#include <gtest/gtest.h>
#include <string.h>
#include <windows.h>
#include <imm.h>

#include <map>
#include <string>
#include <vector>

#include "platform/imm.h"
#include "platform/override.h"
#include "qx_utility.h"
#include "tests/desktop/win32/desktop_support.h"

namespace {

// Shared because the window procedure fills it while the tests set it up and read it. Each test
// initialises it before composing.
ImeTextRecord record;
int compositions = 0;

// The lp of this message holds the GCS_ flags of the parts that changed, which is just what
// imm_GetCompositionString takes. The result has to be read here, while the message is being
// handled. Returning 0 keeps the message from DefWindowProcW, so the default handling does not
// process the result as well.
LRESULT CALLBACK ImeProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_IME_COMPOSITION) {
    ++compositions;
    HIMC context = ImmGetContext(w);
    imm_GetCompositionString(context, lp, &record);
    ImmReleaseContext(w, context);
    return 0;
  }
  return DefWindowProcW(w, msg, wp, lp);
}

class RealIme : public testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ImeProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"qx ime test";
    // From the second test on this call fails, because the class stays registered for the process;
    // the window is then created from the first registration.
    RegisterClassW(&wc);
    window_ = CreateWindowExW(0, L"qx ime test", L"ime", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                              200, 100, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(window_, nullptr);
    SetFocus(window_);
    // Reset after the window exists, so that only messages caused by the test itself count.
    compositions = 0;
  }
  void TearDown() override { DestroyWindow(window_); }

  // Completes a composition of text in the window's context.
  void Compose(const char* utf8) {
    // A failed assertion in here leaves only this helper, not the calling test, which is why the
    // tests check compositions afterwards.
    const std::wstring text = deskt::Wide(utf8);
    HIMC context = ImmGetContext(window_);
    ASSERT_NE(context, nullptr);
    // The function takes a pointer to non-const data, hence a writable copy. Its length is given
    // in bytes: two characters make 4.
    std::wstring buffer = text;
    ASSERT_TRUE(ImmSetCompositionStringW(context, SCS_SETSTR, &buffer[0],
                                         static_cast<DWORD>(text.size() * sizeof(WCHAR)), nullptr,
                                         0));
    // Completing turns the composition string into a result string, which is what makes the window
    // receive a message with GCS_RESULTSTR.
    ASSERT_TRUE(ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0));
    ImmReleaseContext(window_, context);
    // Drains the queue, so that composition messages which were posted and not sent also reach
    // ImeProc before the test looks at the record.
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
  }
  HWND window_ = nullptr;
};

TEST_F(RealIme, TakesTheResultInsideTheCompositionMessage) {
  imm_InitCompositionString(&record, "ab", nullptr, 20, 1);
  Compose("漢字");
  ASSERT_GT(compositions, 0);
  const std::string kanji = deskt::Cp932("漢字");
  EXPECT_EQ(std::string(record.resultText), "ab" + kanji);
  // Each kanji takes two bytes in code page 932, so the length is 2 + 4 = 6.
  EXPECT_EQ(record.resultLength, 2 + static_cast<int>(kanji.size()));
  ASSERT_GE(record.resultClauseCount, 4) << "the initial run, then the composed one";
  // Offsets count from the start of their own run, not of the whole text: the table holds 0, 2 for
  // "ab" and then 0, 4 for the composed text.
  EXPECT_EQ(record.resultClauses[2], 0);
  EXPECT_EQ(record.resultClauses[record.resultClauseCount - 1], 4);

  // One call removes the last clause as a whole, here 4 bytes, and not a single character.
  imm_BackSpace(&record);
  EXPECT_STREQ(record.resultText, "ab") << "the composed clause goes at once";

  Compose("かな");
  // Composing again after the removal appends right behind "ab", so length and clauses still
  // agree.
  EXPECT_EQ(std::string(record.resultText), "ab" + deskt::Cp932("かな"));
}

// 8 bytes are there and 4 more would make 12, above the capacity of 10. Nothing is cut to fit,
// although one character of two bytes would have had room.
TEST_F(RealIme, AResultPastTheCapacityIsRefusedWhole) {
  imm_InitCompositionString(&record, "abcdefgh", nullptr, 10, 1);
  Compose("漢字");
  ASSERT_GT(compositions, 0);
  EXPECT_STREQ(record.resultText, "abcdefgh");
  EXPECT_EQ(record.resultLength, 8);
  EXPECT_EQ(record.resultClauseCount, 2) << "no clauses from a refused result";
}

// The scripted manager: one answer per index, sizes in bytes.
std::map<DWORD, std::vector<char>> answers;
std::map<DWORD, LONG> sizeOverride;   // a size answer differing from the data
std::map<DWORD, LONG> readOverride;   // a read's answer differing from the data
std::vector<std::pair<DWORD, DWORD>> reads;  // index and room of every read
int queries = 0;
// Plays both halves of the usual protocol: a null buffer or no room asks for the size, anything
// else is a read. An index without an answer reports that there is no data. A read answers with
// readOverride first, then with a negative size override, and otherwise with the full data size,
// even when fewer bytes were copied.
LONG WINAPI ScriptedGetCompositionString(HIMC, DWORD index, LPVOID buffer, DWORD room) {
  auto it = answers.find(index);
  if (it == answers.end()) return IMM_ERROR_NODATA;
  const std::vector<char>& data = it->second;
  if (buffer == nullptr || room == 0) {
    ++queries;
    auto s = sizeOverride.find(index);
    return s != sizeOverride.end() ? s->second : static_cast<LONG>(data.size());
  }
  reads.push_back({index, room});
  // The copy stays within the offered room whatever size is answered, so a test can claim too much
  // without the script itself overrunning the record.
  const size_t n = data.size() < room ? data.size() : room;
  memcpy(buffer, data.data(), n);
  auto r = readOverride.find(index);
  if (r != readOverride.end()) return r->second;
  auto s = sizeOverride.find(index);
  return s != sizeOverride.end() && s->second < 0 ? s->second : static_cast<LONG>(data.size());
}

// No NUL is included, as the real function does not supply one either; the record has to terminate
// its own text.
std::vector<char> Bytes(const char* text) { return std::vector<char>(text, text + strlen(text)); }
// Clause offsets travel as 4-byte integers, so {0, 4, 8} becomes 12 bytes.
std::vector<char> Clauses(std::vector<int> offsets) {
  std::vector<char> b(offsets.size() * 4);
  memcpy(b.data(), offsets.data(), b.size());
  return b;
}

class ScriptedIme : public testing::Test {
 protected:
  // The script lives in globals that outlast a test, so leftovers of the test before are removed
  // here.
  void SetUp() override {
    answers.clear();
    sizeOverride.clear();
    readOverride.clear();
    reads.clear();
    queries = 0;
  }
  // Being a member, the override is set up anew with the fixture object that gtest builds for each
  // test.
  qx::ScopedOverride<decltype(qx::imm.ImmGetCompositionStringA)> imm_{
      qx::imm.ImmGetCompositionStringA, ScriptedGetCompositionString};
};

const LPARAM kAll = GCS_RESULTSTR | GCS_RESULTCLAUSE | GCS_RESULTREADSTR | GCS_RESULTREADCLAUSE;

TEST_F(ScriptedIme, TakesTextClausesAndReadingWithTheirRooms) {
  answers[GCS_RESULTSTR] = Bytes("\x8a\xbf\x8e\x9a\x95\xb6\x8e\x9a");
  answers[GCS_RESULTCLAUSE] = Clauses({0, 4, 8});
  answers[GCS_RESULTREADSTR] = Bytes("\xb6\xdd\xbc\xde");
  answers[GCS_RESULTREADCLAUSE] = Clauses({0, 2, 4});
  imm_InitCompositionString(&record, "ab", "ab", 30, 1);
  // The scripted function ignores the context, so null will do.
  imm_GetCompositionString(nullptr, kAll, &record);
  EXPECT_EQ(record.resultLength, 10);
  EXPECT_STREQ(record.resultText, "ab\x8a\xbf\x8e\x9a\x95\xb6\x8e\x9a");
  EXPECT_EQ(std::vector<int>(record.resultClauses, record.resultClauses + record.resultClauseCount),
            (std::vector<int>{0, 2, 0, 4, 8}));
  EXPECT_STREQ(record.readingText, "ab\xb6\xdd\xbc\xde");
  EXPECT_EQ(record.readingClauseCount, 5);
  // Each room is what the initial "ab" leaves: 30 - 2 bytes of capacity, 256 - 2 bytes of reading,
  // and 512 clause entries of 4 bytes less the two already used. The order matters too: text comes
  // before its clauses and the result before the reading.
  const std::vector<std::pair<DWORD, DWORD>> rooms = {{GCS_RESULTSTR, 28},
                                                      {GCS_RESULTCLAUSE, 2048 - 8},
                                                      {GCS_RESULTREADSTR, 256 - 2},
                                                      {GCS_RESULTREADCLAUSE, 2048 - 8}};
  EXPECT_EQ(reads, rooms);

  // The last result clause spans 4 to 8, so 4 bytes go and 10 becomes 6. The last reading clause
  // spans 2 to 4, so 6 becomes 4.
  imm_BackSpace(&record);
  EXPECT_EQ(record.resultLength, 6) << "bytes 4 to 7 of the result go";
  EXPECT_EQ(record.resultClauseCount, 4);
  EXPECT_EQ(record.readingLength, 4);
  // The run is down to the offsets 0 and 4. Removing its only clause takes both entries, so the
  // count falls from 4 to 2 and the initial run is what remains.
  imm_BackSpace(&record);
  EXPECT_STREQ(record.resultText, "ab");
  EXPECT_STREQ(record.readingText, "ab");
  EXPECT_EQ(record.resultClauseCount, 2);
}

TEST_F(ScriptedIme, TheCapacityIsReachedExactlyAndNeverPassed) {
  answers[GCS_RESULTSTR] = Bytes("wxyz");
  answers[GCS_RESULTCLAUSE] = Clauses({0, 4});
  imm_InitCompositionString(&record, "12345678", nullptr, 10, 1);
  // 8 + 4 = 12 exceeds 10, and the size query alone decides it: neither the text nor its clauses
  // are read.
  imm_GetCompositionString(nullptr, kAll, &record);
  EXPECT_EQ(record.resultLength, 8);
  EXPECT_EQ(record.resultClauseCount, 2);
  EXPECT_TRUE(reads.empty());

  answers[GCS_RESULTSTR] = Bytes("wx");
  answers[GCS_RESULTCLAUSE] = Clauses({0, 2});
  // 8 + 2 = 10 equals the capacity and is accepted, this time with its two clause entries.
  imm_GetCompositionString(nullptr, kAll, &record);
  EXPECT_STREQ(record.resultText, "12345678wx");
  EXPECT_EQ(record.resultClauseCount, 4);
}

TEST_F(ScriptedIme, AReadingThatWouldReach256BytesIsRefusedWhole) {
  const std::string reading(250, 'r');
  answers[GCS_RESULTSTR] = Bytes("ab");
  answers[GCS_RESULTREADSTR] = Bytes("123456");
  answers[GCS_RESULTREADCLAUSE] = Clauses({0, 6});
  imm_InitCompositionString(&record, nullptr, reading.c_str(), 20, 1);
  // 250 + 6 = 256 would leave no byte for the NUL.
  imm_GetCompositionString(nullptr, kAll, &record);
  EXPECT_STREQ(record.resultText, "ab") << "the result is taken before";
  EXPECT_EQ(record.readingLength, 250);
  EXPECT_EQ(record.readingClauseCount, 2) << "nor its clauses";

  answers[GCS_RESULTREADSTR] = Bytes("12345");
  // 250 + 5 = 255 fits, with the NUL in the last byte. The clause flag is left out, so only the
  // text is asked for.
  imm_GetCompositionString(nullptr, GCS_RESULTREADSTR, &record);
  EXPECT_EQ(record.readingLength, 255);
  EXPECT_EQ(record.readingText[255], 0);
}

TEST_F(ScriptedIme, WithoutTrackingOnlyTheResultIsAskedFor) {
  answers[GCS_RESULTSTR] = Bytes("ab");
  answers[GCS_RESULTCLAUSE] = Clauses({0, 2});
  answers[GCS_RESULTREADSTR] = Bytes("ab");
  imm_InitCompositionString(&record, nullptr, nullptr, 20, 0);
  // The last argument of the set-up was 0, so the clause and reading flags are ignored although
  // the script has answers for some of them. One size query and one read are all that happens.
  imm_GetCompositionString(nullptr, kAll, &record);
  EXPECT_STREQ(record.resultText, "ab");
  EXPECT_EQ(record.resultClauseCount, 0);
  EXPECT_EQ(record.readingLength, 0);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(queries, 1);
}

TEST_F(ScriptedIme, ErrorAnswersAndOverlongAnswersStayInsideTheRecord) {
  // No data: a negative size takes nothing.
  imm_InitCompositionString(&record, "ab", nullptr, 20, 1);
  // The script is empty, so the size query for the result gets IMM_ERROR_NODATA, which must not be
  // added to a length.
  imm_GetCompositionString(nullptr, kAll, &record);
  EXPECT_EQ(record.resultLength, 2);
  EXPECT_EQ(record.resultClauseCount, 2);
  EXPECT_STREQ(record.resultText, "ab");

  // The size fits but the read reports an error: the length stays.
  answers[GCS_RESULTSTR] = Bytes("cd");
  readOverride[GCS_RESULTSTR] = IMM_ERROR_GENERAL;
  imm_GetCompositionString(nullptr, GCS_RESULTSTR, &record);
  // Shows that the size of 2 was accepted and the error came from the read itself, not from the
  // query before it.
  ASSERT_EQ(reads.size(), 1u) << "the read was reached";
  EXPECT_EQ(record.resultLength, 2);
  EXPECT_STREQ(record.resultText, "ab");

  // A read that reports more text than it was offered room for is held to
  // the capacity.
  readOverride[GCS_RESULTSTR] = 50;
  record.capacity = 10;
  // The size query still says 2, so the read goes ahead and then claims 50. The length becomes 10
  // instead of 52, with the NUL right behind it.
  imm_GetCompositionString(nullptr, GCS_RESULTSTR, &record);
  EXPECT_EQ(record.resultLength, 10);
  EXPECT_EQ(record.resultText[10], 0);
  // Puts the record back to "ab" by hand, because the next step counts from a length of 2.
  record.resultLength = 2;
  record.resultText[2] = '\0';
  reads.clear();

  // A manager that reports more clauses than it was offered is held to the room.
  readOverride.clear();
  sizeOverride.clear();
  answers[GCS_RESULTSTR] = Bytes("cd");
  answers[GCS_RESULTCLAUSE] = Clauses(std::vector<int>(600, 1));
  // A positive override changes only the size query. That answers 8 bytes and passes the check,
  // while the read then reports the full 2400 bytes of 600 entries.
  sizeOverride[GCS_RESULTCLAUSE] = 8;
  record.capacity = 100000;
  record.resultClauseCount = 500;
  imm_GetCompositionString(nullptr, GCS_RESULTSTR | GCS_RESULTCLAUSE, &record);
  EXPECT_EQ(record.resultLength, 4);
  // 500 entries are in use, so 12 of the 512 are free; the count stops at 512 instead of reaching
  // 1100.
  EXPECT_EQ(record.resultClauseCount, 512);
  ASSERT_EQ(reads.size(), 2u);
  EXPECT_EQ(reads[1].second, 48u) << "the room left for 12 entries";
  // 255 - 2 = 253, however large the capacity field is.
  EXPECT_EQ(reads[0].second, 253u) << "a capacity above 255 counts as 255";
}

}  // namespace
