/*
 * Stores names in fixed slots filled in order; the count only grows, so repeated enumerations
 * append and a slot, once filled, keeps its name.
 */
#include "desktop/face_table.h"

#include "qx_utility.h"

namespace qx {
namespace {

char faceNames[kFaceSlots][kFaceNameSize];
int faceCount = 0;
int lastCharSet = 0;

}  // namespace

bool AddFace(const char* name) {
  if (faceCount >= kFaceSlots) return false;
  char* slot = faceNames[faceCount];
  int i = 0;
  for (; name != nullptr && i < kFaceNameSize - 1 && name[i] != '\0'; ++i) slot[i] = name[i];
  slot[i] = '\0';
  ++faceCount;
  return true;
}

void SetLastFaceCharSet(int charSet) { lastCharSet = charSet; }
int LastFaceCharSet() { return lastCharSet; }

}  // namespace qx

extern "C" int QX_API NumFaces(void) { return qx::faceCount; }

extern "C" const char* QX_API GetFaceName(int index) {
  // The bound is the slot count, not faceCount: an unfilled slot gives an empty string, not null.
  if (index < 0 || index >= qx::kFaceSlots) return nullptr;
  return qx::faceNames[index];
}
