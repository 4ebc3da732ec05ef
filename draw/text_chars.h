// Character boundaries in multibyte text: which bytes form one character.
#pragma once
#include <stdint.h>

namespace qx {

// The code page 932 symbol range the C runtime counts as double-byte:
// 0x8141 to 0x81AC, without 0x817F.
bool IsCp932Symbol(unsigned code);

// The runtime's multibyte state: its code page and its lead/trail table.
struct MultibyteTable {
  int codePage;
  bool (*isLead)(unsigned byte);
  bool (*isTrail)(unsigned byte);
};

// Bytes (1 or 2) of the character at text[index]. A character is double-byte
// when its lead and trail bytes are marked in the table, or when it falls in
// the code page 932 symbol range. Never reads text[length] or beyond: a lead
// byte at the last counted position is a single-byte character.
int CharBytesAt(const uint8_t* text, int length, int index, const MultibyteTable& table);

}  // namespace qx
