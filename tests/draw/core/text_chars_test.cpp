/*
 * Checks how many bytes, one or two, qx::CharBytesAt gives the character at an index of a byte
 * string. A pair counts as two when the table's lead and trail tests accept it, or when it lies in
 * a symbol range that belongs to page 932 alone. The cases sit on the edges of both rules and at
 * the end of the counted bytes.
 */
#include "draw/text_chars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Code page 932 lead and trail bytes.
bool Lead932(unsigned b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
// 0x7F falls between the two ranges, so "\x88\x7f" is one byte despite its valid lead.
bool Trail932(unsigned b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }
bool Never(unsigned) { return false; }

const qx::MultibyteTable kCp932 = {932, Lead932, Trail932};
// Code page 932 with no lead bytes marked: only the symbol range is double.
const qx::MultibyteTable kSymbolsOnly = {932, Never, Never};
// Differs from kSymbolsOnly just in the page number, so 0x8141 giving 1 here ties the symbol range
// to page 932.
const qx::MultibyteTable kOtherPage = {936, Never, Never};

struct CharCase {
  const char* name;
  const qx::MultibyteTable* table;
  std::string text;
  // May be less than the text holds: with length 1, the lead 0x93 counts as one byte though its
  // trail follows.
  int length;
  int index;
  int bytes;
};

const CharCase kCases[] = {
    {"ascii", &kCp932, "AB", 2, 0, 1},
    {"kanji", &kCp932, "\x93\xfa", 2, 0, 2},
    {"kanji after ascii", &kCp932, "A\x96\x7b", 3, 1, 2},
    {"lead then bad trail", &kCp932, "\x81\x20", 2, 0, 1},
    {"lead then 0x7f", &kCp932, "\x88\x7f", 2, 0, 1},
    {"half-width katakana", &kCp932, "\xb1\x81", 2, 0, 1},
    {"lead at last counted byte", &kCp932, "\x93\xfa", 1, 0, 1},
    {"lead before the end", &kCp932, "A\x93", 2, 1, 1},
    {"symbol first", &kSymbolsOnly, "\x81\x41", 2, 0, 2},
    {"symbol last", &kSymbolsOnly, "\x81\xac", 2, 0, 2},
    {"symbol hole 0x817f", &kSymbolsOnly, "\x81\x7f", 2, 0, 1},
    {"below symbols", &kSymbolsOnly, "\x81\x40", 2, 0, 1},
    {"above symbols", &kSymbolsOnly, "\x81\xad", 2, 0, 1},
    {"symbol range on another page", &kOtherPage, "\x81\x41", 2, 0, 1},
    {"no table, page 932", nullptr, "\x81\x50", 2, 0, 2},
};

TEST(CharBytesAt, Table) {
  const qx::MultibyteTable noTable = {932, nullptr, nullptr};
  for (const CharCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Exactly `length` bytes on the heap, so a read past them is caught.
    std::vector<uint8_t> bytes(c.text.begin(), c.text.begin() + c.length);
    EXPECT_EQ(qx::CharBytesAt(bytes.data(), c.length, c.index, c.table ? *c.table : noTable),
              c.bytes);
  }
}

}  // namespace
