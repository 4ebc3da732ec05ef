// Drive types and label scans on drives that the test defines in Wine's
// mount manager for its run: a fixed disk and a CD-ROM drive, both labelled
// GAMEDISC by their .windows-label files, and a fixed disk with an empty
// label. The drives (and their registry entries) are removed afterwards.
#include <gtest/gtest.h>
#include <windows.h>
#include <winioctl.h>

#include <string>
#include <vector>

#include "platform/kernel.h"
#include "platform/override.h"
#include "qx_utility.h"
#include "tests/support/bmp_fixture.h"

namespace {

// The mount manager's request to define or remove a drive letter.
struct UnixDriveRequest {
  // Byte count of the whole request, with the path text that follows the structure included.
  ULONG size;
  ULONG type;
  ULONG fsType;
  DWORD serial;
  ULONGLONG unixDev;
  WCHAR letter;
  // Counted in bytes from the start of the request, so the path may sit right behind the
  // structure. The other two offsets are not set by DefineDrive and stay 0.
  USHORT mountPointOffset;
  USHORT deviceOffset;
  USHORT labelOffset;
};
const DWORD kDefineUnixDrive =
    CTL_CODE('m', 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS);

// Defines letter on unixPath with a drive type; a null path removes it.
bool DefineDrive(char letter, UINT type, const std::string* unixPath) {
  HANDLE manager = CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                               nullptr);
  if (manager == INVALID_HANDLE_VALUE) return false;
  // The vector starts zero-filled, so fields that are not assigned below reach the mount manager
  // as 0. Room for a path includes its terminating NUL: a path of 6 characters adds 7 bytes.
  // Without a path the buffer is the bare structure and mountPointOffset stays 0.
  std::vector<char> request(sizeof(UnixDriveRequest) + (unixPath ? unixPath->size() + 1 : 0));
  auto* r = reinterpret_cast<UnixDriveRequest*>(request.data());
  r->size = static_cast<ULONG>(request.size());
  r->type = type;
  r->letter = static_cast<WCHAR>(letter);
  if (unixPath != nullptr) {
    r->mountPointOffset = sizeof(UnixDriveRequest);
    memcpy(request.data() + sizeof(UnixDriveRequest), unixPath->c_str(), unixPath->size() + 1);
  }
  DWORD returned = 0;
  const BOOL ok = DeviceIoControl(manager, kDefineUnixDrive, request.data(),
                                  static_cast<DWORD>(request.size()), nullptr, 0, &returned,
                                  nullptr);
  // The result is already held in ok, so the handle is closed on success and on failure alike.
  CloseHandle(manager);
  return ok != FALSE;
}

// Translates a Windows path with a function that Wine's kernel32 exports. The result is empty when
// the export is absent or gives null, and SetUpTestSuite then leaves that drive undefined.
std::string UnixPathOf(const std::string& windowsPath) {
  using Fn = char*(CDECL*)(LPCWSTR);
  // The detour through void* keeps the compiler from warning about a cast between unrelated
  // function types.
  auto toUnix = reinterpret_cast<Fn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32"), "wine_get_unix_file_name")));
  if (toUnix == nullptr) return "";
  wchar_t w[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, w, MAX_PATH);
  char* u = toUnix(w);
  std::string s = u != nullptr ? u : "";
  // The text was allocated on the process heap and belongs to the caller; s already holds a copy,
  // so it can go now.
  HeapFree(GetProcessHeap(), 0, u);
  return s;
}

struct TestDrive {
  char letter;
  UINT type;
  const char* label;
  // Kept so that TearDownTestSuite can delete the label file and the directory that back the
  // drive.
  std::string folder;
};
// Filled by SetUpTestSuite in ascending letter order and shared by all tests of the suite. The
// three functions below index it without a check and rely on SetUp having asserted three entries.
std::vector<TestDrive> drives;

// The fixed disk, the CD-ROM drive and the unlabelled disk, in letter order.
char Fixed() { return drives[0].letter; }
char Cd() { return drives[1].letter; }
char Unlabelled() { return drives[2].letter; }

class Drives : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // One bit per letter, with bit 0 for a:.
    const DWORD used = GetLogicalDrives();
    // The order matters: Fixed, Cd and Unlabelled are positions 0, 1 and 2 of this list. The fixed
    // disk must come before the CD-ROM drive for the first-match and type-filter tests to mean
    // anything.
    const struct {
      UINT type;
      const char* label;
    } wanted[] = {{DRIVE_FIXED, "GAMEDISC"}, {DRIVE_CDROM, "GAMEDISC"}, {DRIVE_FIXED, ""}};
    int next = 0;
    // Takes the first three free letters from k to x. Letters y and z are left alone, and a test
    // below counts on y: having no volume.
    for (char c = 'k'; c < 'y' && next < 3; ++c) {
      // For 'k' the shift is 10, so bit 10 tells whether k: is taken already.
      if (used & (1u << (c - 'a'))) continue;
      TestDrive d{c, wanted[next].type, wanted[next].label,
                  qxtest::TempPath(std::string("drive_") + c)};
      CreateDirectoryA(d.folder.c_str(), nullptr);
      // The label is written without a NUL or a line end. For the empty label both iterators are
      // equal, which gives a file of zero bytes.
      qxtest::WriteFile(d.folder + "\\.windows-label",
                        std::vector<uint8_t>(d.label, d.label + strlen(d.label)));
      const std::string unixPath = UnixPathOf(d.folder);
      // A drive that could not be defined is left out while next still advances. The list then
      // ends up shorter than three, and SetUp fails the tests instead of letting them run on the
      // wrong drives.
      if (!unixPath.empty() && DefineDrive(c, d.type, &unixPath)) drives.push_back(d);
      ++next;
    }
  }
  static void TearDownTestSuite() {
    for (const TestDrive& d : drives) {
      // The letter is taken away first, while its folder still exists. The label file has to go
      // before the folder, because RemoveDirectoryA refuses a directory that is not empty.
      DefineDrive(d.letter, DRIVE_NO_ROOT_DIR, nullptr);
      DeleteFileA((d.folder + "\\.windows-label").c_str());
      RemoveDirectoryA(d.folder.c_str());
    }
    drives.clear();
  }
  // A fatal failure here makes gtest skip the test body, so Fixed, Cd and Unlabelled are not
  // reached with too few entries.
  void SetUp() override { ASSERT_EQ(drives.size(), 3u) << "the test drives could not be defined"; }
};

// Valid for 'a' to 'z' only: 'k' - 'a' + 'A' is 'K'.
char Upper(char c) { return static_cast<char>(c - 'a' + 'A'); }

// Checks the set-up itself; the type-filter results below mean nothing if Wine reports other types
// for these letters.
TEST_F(Drives, TheTestDrivesAreWhatTheyClaim) {
  EXPECT_EQ(GetDriveTypeA((std::string(1, Cd()) + ":/").c_str()), static_cast<UINT>(DRIVE_CDROM));
  EXPECT_EQ(GetDriveTypeA((std::string(1, Fixed()) + ":/").c_str()),
            static_cast<UINT>(DRIVE_FIXED));
}

TEST_F(Drives, FindsTheFirstDriveWithTheLabelInTheCaseOfTheRange) {
  EXPECT_EQ(ScanDriveForVolumeLabel("GAMEDISC"), Fixed());
  // The answer follows the case of the range: if k: is the fixed disk, a range from 'D' to 'Z'
  // gives 'K'.
  EXPECT_EQ(ScanDriveForVolumeLabel2("GAMEDISC", 'D', 'Z'), Upper(Fixed()));
  // Starting at the CD-ROM drive leaves the fixed disk outside the range, so the second drive with
  // the label is found.
  EXPECT_EQ(ScanDriveForVolumeLabel2("GAMEDISC", Cd(), 'z'), Cd());
  EXPECT_EQ(ScanDriveForVolumeLabel2("GAMEDISC", Cd(), Cd()), Cd()) << "a range of one letter";
  EXPECT_EQ(ScanDriveForVolumeLabel("gamedisc"), 0) << "case-sensitive";
  EXPECT_EQ(ScanDriveForVolumeLabel("GAMEDISC "), 0) << "no trimming";
  // The range starts at a labelled drive, so the scan has to pass over GAMEDISC volumes before the
  // empty label matches.
  EXPECT_EQ(ScanDriveForVolumeLabel2("", Fixed(), Unlabelled()), Unlabelled())
      << "an empty label matches a volume without one";
  EXPECT_EQ(ScanDriveForVolumeLabel2("GAMEDISC", 'y', 'y'), 0) << "no drive y:";
  EXPECT_EQ(ScanDriveForVolumeLabel(nullptr), 0);
}

TEST_F(Drives, TheTypeFilterPassesOverOtherDrivesWithTheLabel) {
  EXPECT_EQ(ScanDriveForVolumeLabel3("GAMEDISC", 'a', 'z', DRIVE_CDROM), Cd());
  EXPECT_EQ(ScanDriveForVolumeLabel3("GAMEDISC", 'a', 'z', DRIVE_FIXED), Fixed());
  EXPECT_EQ(ScanDriveForVolumeLabel3("GAMEDISC", Upper(Cd()), 'Z', DRIVE_CDROM), Upper(Cd()));
  // Two drives carry the label but neither is a remote one, so a label match alone is not enough.
  EXPECT_EQ(ScanDriveForVolumeLabel3("GAMEDISC", 'a', 'z', DRIVE_REMOTE), 0);
}

// Roots in the order they were asked for, stored as copies that do not depend on the caller's
// buffer. The tests clear them before counting.
std::vector<std::string> volumeRoots, typeRoots;
BOOL WINAPI RecordVolume(LPCSTR root, LPSTR name, DWORD size, LPDWORD serial, LPDWORD length,
                         LPDWORD flags, LPSTR fs, DWORD fsSize) {
  // Only the name (into a MAX_PATH buffer) and the flags are asked for.
  EXPECT_NE(name, nullptr);
  EXPECT_EQ(size, static_cast<DWORD>(MAX_PATH));
  EXPECT_EQ(serial, nullptr);
  EXPECT_EQ(length, nullptr);
  EXPECT_NE(flags, nullptr);
  EXPECT_EQ(fs, nullptr);
  EXPECT_EQ(fsSize, 0u);
  volumeRoots.push_back(root);
  // Passes the call on to the real function, so the scan still sees the real drives while its
  // questions are logged. The override replaces only the pointer in qx::kernel, so this direct
  // call does not come back here.
  return GetVolumeInformationA(root, name, size, serial, length, flags, fs, fsSize);
}
UINT WINAPI RecordType(LPCSTR root) {
  typeRoots.push_back(root);
  return GetDriveTypeA(root);
}

TEST_F(Drives, AsksOnlyTheDrivesOfTheRangeAndTypesOnlyOfMatches) {
  qx::ScopedOverride v(qx::kernel.GetVolumeInformationA, RecordVolume);
  qx::ScopedOverride t(qx::kernel.GetDriveTypeA, RecordType);
  volumeRoots.clear();
  EXPECT_EQ(ScanDriveForVolumeLabel2("GAMEDISC", 'z', 'a'), 0);
  EXPECT_EQ(ScanDriveForVolumeLabel3("GAMEDISC", 'Z', 'A', DRIVE_CDROM), 0);
  EXPECT_TRUE(volumeRoots.empty()) << "a reversed range asks nothing";
  // Letters compare as signed 8-bit values: a byte of 0x80 or more comes
  // before 'a', so a range up to it is reversed, and one from it runs up
  // through the bytes below 0x80.
  EXPECT_EQ(ScanDriveForVolumeLabel2("GAMEDISC", 'a', static_cast<char>(0xE0)), 0);
  EXPECT_TRUE(volumeRoots.empty()) << "'a' to 0xE0 is reversed";
  // As signed values the range runs from -2 to 33: two negative letters, then 0 to 33, which makes
  // 36 roots. The root for letter 0 begins with a NUL, so it is logged as an empty string but
  // still counts.
  EXPECT_EQ(ScanDriveForVolumeLabel2("GAMEDISC", static_cast<char>(0xFE), '!'), 0);
  ASSERT_EQ(volumeRoots.size(), 2u + '!' + 1) << "0xFE, 0xFF, then 0 up to '!'";
  EXPECT_EQ(volumeRoots.front(), "\xFE:/");
  EXPECT_EQ(volumeRoots.back(), "!:/");
  volumeRoots.clear();

  EXPECT_EQ(ScanDriveForVolumeLabel2("GAMEDISC", 'q', 'q'), 0);
  EXPECT_EQ(volumeRoots, std::vector<std::string>{"q:/"});

  volumeRoots.clear();
  typeRoots.clear();
  EXPECT_EQ(ScanDriveForVolumeLabel3("GAMEDISC", 'a', 'z', DRIVE_CDROM), Cd());
  // The fixed disk is typed because its label matches, then rejected for its type, and the scan
  // goes on to the CD-ROM drive. No other letter is typed.
  EXPECT_EQ(typeRoots, (std::vector<std::string>{std::string(1, Fixed()) + ":/",
                                                 std::string(1, Cd()) + ":/"}));
  // The scan stops at its match. With the CD-ROM drive at l:, it asks a: to l:, which is 11 + 1 =
  // 12 roots.
  EXPECT_EQ(volumeRoots.size(), static_cast<size_t>(Cd() - 'a' + 1));
  EXPECT_EQ(volumeRoots.front(), "a:/");
}

// Logs the root and changes the answer for z: alone; the other letters get their real type.
UINT WINAPI NoZ(LPCSTR root) {
  typeRoots.push_back(root);
  return root[0] == 'z' ? DRIVE_NO_ROOT_DIR : GetDriveTypeA(root);
}

TEST_F(Drives, EnumDriveTypesAsksEveryLetterAndAnswersForZ) {
  // First the real answer for z:, then a forced one, which shows that the result comes from the
  // last letter asked and not from an earlier drive.
  EXPECT_EQ(EnumDriveTypes(), GetDriveTypeA("z:/"));
  qx::ScopedOverride t(qx::kernel.GetDriveTypeA, NoZ);
  typeRoots.clear();
  EXPECT_EQ(EnumDriveTypes(), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
  ASSERT_EQ(typeRoots.size(), 26u);
  EXPECT_EQ(typeRoots[0], "a:/");
  EXPECT_EQ(typeRoots[25], "z:/");
}

}  // namespace
