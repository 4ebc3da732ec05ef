// A mingw host linked with the package's import library: the exports are
// bound by the loader, the header is the installed one, and the DLL's version
// resource names the package version.
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "qx_utility.h"
#include "tests/support/crash_report.h"
#include "tests/support/windows_family.h"

static int failures = 0;

// A failed check is counted and printed but does not stop the run, so a caller must itself guard
// whatever depends on the result.
static void Expect(bool ok, const char* what) {
  if (!ok) {
    ++failures;
    printf("  FAILED: %s\n", what);
  }
}

// The fixed file version of the loaded DLL, as "major.minor.patch".
static void CheckVersion() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(GetModuleHandleA("qx_utility.dll"), path, sizeof path);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  Expect(size > 0, "the DLL has a version resource");
  // The missing resource is already counted as a failure above, and there is no block to query.
  if (size == 0) return;
  char* block = new char[size];
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  char* name = nullptr;
  if (GetFileVersionInfoA(path, 0, size, block) &&
      VerQueryValueA(block, "\\", reinterpret_cast<void**>(&fixed), &length) && fixed != nullptr) {
    char version[64];
    // Each DWORD packs two 16-bit parts: 0x00010002 and 0x00030004 give "1.2.3". The fourth part
    // is left out here, but the comparison with the product version below covers it.
    snprintf(version, sizeof version, "%lu.%lu.%lu",
             static_cast<unsigned long>(HIWORD(fixed->dwFileVersionMS)),
             static_cast<unsigned long>(LOWORD(fixed->dwFileVersionMS)),
             static_cast<unsigned long>(HIWORD(fixed->dwFileVersionLS)));
    Expect(strcmp(version, QX_EXPECTED_VERSION) == 0, "file version is the package version");
    Expect(fixed->dwFileVersionMS == fixed->dwProductVersionMS &&
               fixed->dwFileVersionLS == fixed->dwProductVersionLS,
           "product version equals file version");
  } else {
    Expect(false, "the fixed version block reads");
  }
  Expect(VerQueryValueA(block, "\\StringFileInfo\\040904B0\\OriginalFilename",
                        reinterpret_cast<void**>(&name), &length) &&
             strcmp(name, "qx_utility.dll") == 0,
         "original file name");
  // For a string value the length counts the terminating null, so more than 1 means the text is
  // not empty.
  Expect(VerQueryValueA(block, "\\StringFileInfo\\040904B0\\FileDescription",
                        reinterpret_cast<void**>(&name), &length) &&
             length > 1,
         "a file description");
  // VerQueryValueA hands out pointers into this block, so it is freed only after the last use of
  // fixed and name.
  delete[] block;
}

int main() {
  qxtest::ReportCrashes();
  BITMAPINFOHEADER h = {};
  h.biWidth = 3;
  h.biPlanes = 1;
  h.biBitCount = 24;
  // 3 pixels of 24 bits take 9 bytes, padded to a multiple of four: 12.
  Expect(BytesPerLine(&h) == 12, "BytesPerLine through the import library");
  Expect(IsNT() == (qxtest::RunReportsNt() ? 1 : 0), "IsNT");

  DibSurface s = {};
  Expect(BufferDIBSection(nullptr, 2, 1, 24, nullptr, &s) == 1, "BufferDIBSection");
  if (s.pixels != nullptr) {
    FillAlpha(&s, 0, 0, 2, 1, RGB(1, 2, 3), 256);
    // Bytes 3 to 5 are the second pixel, stored blue, green, red, so RGB(1, 2, 3) reads back as 3,
    // 2, 1.
    Expect(s.pixels[3] == 3 && s.pixels[4] == 2 && s.pixels[5] == 1, "FillAlpha");
  }
  // The && makes the call finish before s.info is read, so the test sees the cleared record.
  Expect(DeleteBitmapData(&s) == 0 && s.info == nullptr, "DeleteBitmapData");
  CheckVersion();
  printf("%s\n", failures == 0 ? "ok" : "FAILED");
  return failures == 0 ? 0 : 1;
}
