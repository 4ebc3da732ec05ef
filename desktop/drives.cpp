// Drive types and the search for a drive by its volume label.
#include <string.h>

#include "platform/kernel.h"
#include "qx_utility.h"

namespace qx {
namespace {

UINT driveTypes[26];  // a: to z:, as EnumDriveTypes last saw them

// Builds a root such as "c:/" in place. A temporary lasts until the end of the full expression,
// long enough for the call that takes its text.
struct RootPath {
  char text[4] = {'?', ':', '/', '\0'};
  explicit RootPath(char letter) { text[0] = letter; }
};

// A drive whose volume cannot be read counts as no match. The comparison is exact, including case.
bool LabelMatches(const char* label, char letter) {
  char name[MAX_PATH];
  DWORD flags = 0;
  if (!kernel.GetVolumeInformationA(RootPath(letter).text, name, MAX_PATH, nullptr, nullptr, &flags,
                                    nullptr, 0))
    return false;
  name[MAX_PATH - 1] = '\0';
  return strcmp(label, name) == 0;
}

// typeWanted < 0: any drive type.
char Scan(const char* label, char first, char last, long long typeWanted) {
  if (label == nullptr) return 0;
  const signed char from = static_cast<signed char>(first);
  const signed char to = static_cast<signed char>(last);
  // The int counter can pass 127, so a last letter of 127 still ends the loop; first above last
  // searches nothing and gives 0.
  for (int c = from; c <= to; ++c) {
    const char letter = static_cast<char>(c);
    if (!LabelMatches(label, letter)) continue;
    // The type is asked only after the label matches. In long long an unsigned driveType never
    // turns negative, so it cannot be mistaken for "any".
    if (typeWanted < 0 || kernel.GetDriveTypeA(RootPath(letter).text) == typeWanted) return letter;
  }
  return 0;
}

}  // namespace
}  // namespace qx

// Refreshes all 26 entries but returns only the type of z:.
extern "C" UINT QX_API EnumDriveTypes(void) {
  for (int i = 0; i < 26; ++i)
    qx::driveTypes[i] = qx::kernel.GetDriveTypeA(qx::RootPath(static_cast<char>('a' + i)).text);
  return qx::driveTypes[25];
}

extern "C" char QX_API ScanDriveForVolumeLabel(const char* label) {
  return qx::Scan(label, 'a', 'z', -1);
}

extern "C" char QX_API ScanDriveForVolumeLabel2(const char* label, char first, char last) {
  return qx::Scan(label, first, last, -1);
}

extern "C" char QX_API ScanDriveForVolumeLabel3(const char* label, char first, char last,
                                                UINT driveType) {
  return qx::Scan(label, first, last, driveType);
}
