// The font-face table: 128 slots of 32-byte names, the count, and the
// character set of the last enumeration.
#pragma once

namespace qx {

constexpr int kFaceSlots = 128;
constexpr int kFaceNameSize = 32;

// Copies name (cut to 31 bytes) into the next free slot; false when all 128
// are full.
bool AddFace(const char* name);
void SetLastFaceCharSet(int charSet);
int LastFaceCharSet();

}  // namespace qx
