// The IME text record's editing: start, single-byte input and backspace, by
// clause when clauses are tracked and by code page 932 character otherwise.
#include "desktop/ime_text.h"

#include <string.h>

namespace qx {
namespace {

bool IsLeadByte932(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Copies text with its terminator, cut to 255 bytes at the last whole code
// page 932 character (a lone lead byte that ends the text is copied as it is);
// returns its length.
int CopyText(char* dst, const char* text) {
  int n = 0;
  while (text[n] != '\0') {
    const int step =
        IsLeadByte932(static_cast<unsigned char>(text[n])) && text[n + 1] != '\0' ? 2 : 1;
    if (n + step > kImeTextMax) break;
    n += step;
  }
  memcpy(dst, text, static_cast<size_t>(n));
  dst[n] = '\0';
  return n;
}

// Appends the run 0, length when the array has room for both entries.
void AppendRun(int* clauses, int* count, int length) {
  const int n = ClampInt(*count, 0, kImeClauseMax);
  if (n + 2 > kImeClauseMax) return;
  clauses[n] = 0;
  clauses[n + 1] = length;
  *count = n + 2;
}

// Drops the last clause of a text: its two closing entries give its start
// and end; a nonzero start stays as the end of the clause before it. The
// removed size is held between 0 and the text's length.
void DropLastClause(char* text, int* length, int* clauses, int* count) {
  int n = ClampInt(*count, 0, kImeClauseMax);
  if (n == 0) return;
  const int end = clauses[n - 1];
  const int start = n >= 2 ? clauses[n - 2] : 0;
  n -= n >= 2 ? 2 : 1;
  if (start != 0) clauses[n++] = start;
  *count = n;
  const int len = ClampInt(*length, 0, kImeTextMax);
  const long long size = static_cast<long long>(end) - start;
  const int removed = size < 0 ? 0 : (size > len ? len : static_cast<int>(size));
  *length = len - removed;
  text[*length] = '\0';
}

// Appends one byte when the text is shorter than limit; false when it is not.
bool AppendByte(char* text, int* length, int limit, char byte) {
  const int len = ClampInt(*length, 0, kImeTextMax);
  if (len >= limit) return false;
  text[len] = byte;
  *length = len + 1;
  text[len + 1] = '\0';
  return true;
}

}  // namespace
}  // namespace qx

using qx::ClampInt;
using qx::kImeTextMax;

extern "C" void QX_API imm_InitCompositionString(ImeTextRecord* record, const char* result,
                                                 const char* reading, int capacity,
                                                 int trackClauses) {
  if (record == nullptr) return;
  memset(record, 0, sizeof *record);
  if (result != nullptr) {
    record->resultLength = qx::CopyText(record->resultText, result);
    if (trackClauses)
      qx::AppendRun(record->resultClauses, &record->resultClauseCount, record->resultLength);
  }
  if (reading != nullptr) {
    record->readingLength = qx::CopyText(record->readingText, reading);
    if (trackClauses)
      qx::AppendRun(record->readingClauses, &record->readingClauseCount, record->readingLength);
  }
  record->trackClauses = trackClauses;
  record->capacity = capacity;
}

extern "C" void QX_API imm_AddChar(int character, ImeTextRecord* record) {
  if (record == nullptr) return;
  const char byte = static_cast<char>(character & 0xFF);
  if (!qx::AppendByte(record->resultText, &record->resultLength, qx::ImeCapacity(*record), byte))
    return;
  if (!record->trackClauses) return;
  qx::AppendRun(record->resultClauses, &record->resultClauseCount, 1);
  // The reading never passes 255 bytes: a full reading takes no more, and an
  // empty run keeps its clauses in step with the result's for the backspace.
  const bool read = qx::AppendByte(record->readingText, &record->readingLength, kImeTextMax, byte);
  qx::AppendRun(record->readingClauses, &record->readingClauseCount, read ? 1 : 0);
}

extern "C" void QX_API imm_BackSpace(ImeTextRecord* record) {
  if (record == nullptr) return;
  if (record->trackClauses) {
    if (ClampInt(record->resultClauseCount, 0, qx::kImeClauseMax) == 0) return;
    qx::DropLastClause(record->resultText, &record->resultLength, record->resultClauses,
                       &record->resultClauseCount);
    if (ClampInt(record->readingClauseCount, 0, qx::kImeClauseMax) != 0)
      qx::DropLastClause(record->readingText, &record->readingLength, record->readingClauses,
                         &record->readingClauseCount);
    return;
  }
  // The last character's size is the step the walk took over it: a lead byte
  // that ends the text still counts two bytes. The length stops at 0.
  const int len = ClampInt(record->resultLength, 0, kImeTextMax);
  int pos = 0, last = 0;
  while (pos < len) {
    last = qx::IsLeadByte932(static_cast<unsigned char>(record->resultText[pos])) ? 2 : 1;
    pos += last;
  }
  const int kept = len > last ? len - last : 0;
  record->resultLength = kept;
  record->resultText[kept] = '\0';
}
