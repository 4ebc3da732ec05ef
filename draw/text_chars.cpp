/*
 * Sizes a character at a byte index by asking the caller's lead and trail tests first, then a
 * fixed symbol range for code page 932.
 */
#include "draw/text_chars.h"

namespace qx {

bool IsCp932Symbol(unsigned code) { return code >= 0x8141 && code <= 0x81AC && code != 0x817F; }

int CharBytesAt(const uint8_t* text, int length, int index, const MultibyteTable& table) {
  if (index + 1 >= length) return 1;
  const unsigned lead = text[index];
  const unsigned trail = text[index + 1];
  if (table.isLead != nullptr && table.isTrail != nullptr && table.isLead(lead) &&
      table.isTrail(trail))
    return 2;
  // Bytes 0x81 and 0x41 join to 0x8141, inside the range.
  if (table.codePage == 932 && IsCp932Symbol(lead << 8 | trail)) return 2;
  return 1;
}

}  // namespace qx
