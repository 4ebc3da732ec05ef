// IsNT, RegError, the file-position and INI functions, on Wine's real kernel
// and with scripted doubles where exact control is needed.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/kernel.h"
#include "platform/override.h"
#include "qx_utility.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/windows_family.h"

namespace {

DWORD reportedPlatform;
BOOL versionResult;
BOOL WINAPI FakeGetVersionExA(OSVERSIONINFOA* info) {
  // 148 is the size of OSVERSIONINFOA: five 32-bit fields and 128 characters. The caller has to
  // fill it in before the call, as the real function demands.
  EXPECT_EQ(info->dwOSVersionInfoSize, 148u);
  info->dwPlatformId = reportedPlatform;
  return versionResult;
}

TEST(IsNT, FollowsThePlatformId) {
  // The run reports the 95 family (win98) or the NT family (winxp, the default).
  EXPECT_EQ(IsNT(), qxtest::RunReportsNt() ? 1 : 0);
  // Placed after the first check, which needs the real version call.
  qx::ScopedOverride guard(qx::kernel.GetVersionExA, &FakeGetVersionExA);
  const struct {
    DWORD platform;
    BOOL ok;
    int expected;
  } cases[] = {{VER_PLATFORM_WIN32_NT, TRUE, 1},
               {VER_PLATFORM_WIN32_WINDOWS, TRUE, 0},
               {VER_PLATFORM_WIN32s, TRUE, 0},
               {VER_PLATFORM_WIN32_NT, FALSE, 0}};
  // The last case reports the NT platform from a failed call: the result counts first, and the
  // answer is 0.
  for (const auto& c : cases) {
    reportedPlatform = c.platform;
    versionResult = c.ok;
    EXPECT_EQ(IsNT(), c.expected) << c.platform << " " << c.ok;
  }
}

std::string debugLine;
// Assigns and does not append, so just the last call is kept: text and line feed have to arrive
// together in one call.
void WINAPI CaptureDebugLine(const char* text) { debugLine = text; }

TEST(RegError, SendsTheTextAndALineFeed) {
  qx::ScopedOverride guard(qx::kernel.OutputDebugStringA, &CaptureDebugLine);
  RegError("abc");
  EXPECT_EQ(debugLine, "abc\n");
  RegError("");
  EXPECT_EQ(debugLine, "\n");
  // A null text is printed as a word and does not fault.
  RegError(nullptr);
  EXPECT_EQ(debugLine, "(null)\n");
}

TEST(RegError, CutsALongTextToItsBuffer) {
  qx::ScopedOverride guard(qx::kernel.OutputDebugStringA, &CaptureDebugLine);
  // The longest text that goes through whole: 2046 characters, the line feed and the terminator
  // make 2048 bytes.
  const std::string fits(2046, 'x');
  RegError(fits.c_str());
  EXPECT_EQ(debugLine, fits + "\n");
  const std::string longer(5000, 'y');
  RegError(longer.c_str());
  // The cut falls on the text, never on the line feed, so the next message still starts on its own
  // line.
  EXPECT_EQ(debugLine, std::string(2046, 'y') + "\n");  // 2048 bytes with the terminator
}

TEST(FileExists, FilesFoldersAndMissingNames) {
  const std::string file = qxtest::TempPath("exists.bin");
  qxtest::WriteFile(file, {1, 2, 3});
  EXPECT_EQ(fl_IsExist(file.c_str()), 1);
  EXPECT_EQ(fl_IsExist(qxtest::TempPath("absent.bin").c_str()), 0);
  const std::string folder = qxtest::TempPath("folder");
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  // A folder of that name does exist, yet the answer is 0: only files count.
  EXPECT_EQ(fl_IsExist(folder.c_str()), 0);
  RemoveDirectoryA(folder.c_str());
}

TEST(FilePointer, SixtyFourBitPositionsSurvive) {
  const std::string path = qxtest::TempPath("sparse.bin");
  HANDLE f = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  // 5000000000 is 1 * 2^32 + 705032704, so losing the high half would leave 705032704. The result
  // is 1 for success, not the new position.
  EXPECT_EQ(fl_SetFilePointer(f, 5000000000LL), 1);
  EXPECT_EQ(fl_GetFilePointer(f), 5000000000ULL);
  // A low half of 0 is a valid position and must not be read as a failure.
  EXPECT_EQ(fl_SetFilePointer(f, 1LL << 32), 1);  // low 0, high 1
  EXPECT_EQ(fl_GetFilePointer(f), 4294967296ULL);
  // The position is real: a byte written there moves the pointer on by one.
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(f, "z", 1, &written, nullptr));
  EXPECT_EQ(fl_GetFilePointer(f), 4294967297ULL);
  // Moving back below 4 GiB shows that the high half is cleared again and does not linger from the
  // last position.
  EXPECT_EQ(fl_SetFilePointer(f, 7), 1);
  EXPECT_EQ(fl_GetFilePointer(f), 7ULL);
  CloseHandle(f);
  DeleteFileA(path.c_str());
}

// The low and high halves cross the call as two 32-bit words, low first, as a
// host passes a 64-bit integer.
TEST(FilePointer, HalvesArriveInOrder) {
  using Split = int(__cdecl*)(HANDLE, DWORD, LONG);
  // Calls the same function through a signature with two separate halves. With 32-bit cdecl both
  // forms lay out the same stack words, the low half at the lower address.
  const Split split = reinterpret_cast<Split>(reinterpret_cast<void*>(&fl_SetFilePointer));
  const std::string path = qxtest::TempPath("halves.bin");
  HANDLE f = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  // Swapped halves would give position 1 here and not 2^32.
  EXPECT_EQ(split(f, 0, 1), 1);
  EXPECT_EQ(fl_GetFilePointer(f), 4294967296ULL);
  // 0x2A05F200 is 705032704, which with a high half of 1 makes 5000000000.
  EXPECT_EQ(split(f, 0x2A05F200u, 1), 1);
  EXPECT_EQ(fl_GetFilePointer(f), 5000000000ULL);
  CloseHandle(f);
  DeleteFileA(path.c_str());
}

TEST(ProfileNumber, ReadsAndWritesIntegers) {
  const std::string ini = qxtest::TempPath("host.ini");
  qxtest::WriteFile(ini, {});
  const std::string text =
      "[sound]\r\nvolume=75\r\nneg=-3\r\nmixed=12abc\r\nempty=\r\n";
  qxtest::WriteFile(ini, std::vector<uint8_t>(text.begin(), text.end()));
  // Reading stops at the first character that is no digit, so "12abc" gives 12. An absent key also
  // returns 1, so a caller cannot tell it from a stored 0; an empty value returns 0.
  const struct {
    const char* key;
    int result, value;
  } cases[] = {{"volume", 1, 75}, {"neg", 1, -3}, {"mixed", 1, 12},
               {"absent", 1, 0},   // the default "none" reads as 0
               {"empty", 0, 999}};  // nothing copied: the value is untouched
  for (const auto& c : cases) {
    // No key holds 999, so finding it afterwards proves that nothing was written.
    int value = 999;
    EXPECT_EQ(GetPrivateProfileNumber("sound", c.key, &value, ini.c_str()), c.result) << c.key;
    EXPECT_EQ(value, c.value) << c.key;
  }
  // Without a place for the number the call reports 0, even though the key exists.
  EXPECT_EQ(GetPrivateProfileNumber("sound", "volume", nullptr, ini.c_str()), 0);

  EXPECT_TRUE(WritePrivateProfileNumber("game", "level", -15, ini.c_str()));
  char raw[32] = {};
  // Reads the text through the system's own function, so an error shared by the writer and the
  // reader cannot hide. The section is new to the file and is created by the write.
  GetPrivateProfileStringA("game", "level", "", raw, sizeof raw, ini.c_str());
  EXPECT_STREQ(raw, "-15");
  int back = 0;
  EXPECT_EQ(GetPrivateProfileNumber("game", "level", &back, ini.c_str()), 1);
  EXPECT_EQ(back, -15);
  // The largest int has to survive the trip through text. The variable still holds -15 from
  // before, so an untouched value would be noticed.
  EXPECT_TRUE(WritePrivateProfileNumber("game", "max", 2147483647, ini.c_str()));
  EXPECT_EQ(GetPrivateProfileNumber("game", "max", &back, ini.c_str()), 1);
  EXPECT_EQ(back, 2147483647);
  DeleteFileA(ini.c_str());
}

}  // namespace
