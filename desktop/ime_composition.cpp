// Takes the result of a composition from the input method manager into the
// host's IME text record. A piece that would not fit is refused whole; an
// error answer (a negative size) takes nothing either.
#include "desktop/ime_text.h"
#include "platform/imm.h"

namespace qx {
namespace {

// Reads a text piece at *length when the text stays at most limit bytes long;
// false when it is refused. The manager is offered limit - length bytes, or
// one more for the terminator's byte (the reading), and what it reports is
// held to the limit.
bool TakeText(HIMC context, DWORD index, char* text, int* length, int limit, int offerExtra) {
  const int len = ClampInt(*length, 0, kImeTextMax);
  const LONG size = imm.ImmGetCompositionStringA(context, index, nullptr, 0);
  if (size < 0 || len > limit || static_cast<long long>(len) + size > limit) return false;
  const LONG got = imm.ImmGetCompositionStringA(context, index, text + len,
                                                static_cast<DWORD>(limit - len + offerExtra));
  const int added = got < 0 ? 0 : ClampInt(got, 0, limit - len);
  *length = len + added;
  text[*length] = '\0';
  return true;
}

// Appends a clause array at entry *count, with the room left in the array.
void TakeClauses(HIMC context, DWORD index, int* clauses, int* count) {
  const int n = ClampInt(*count, 0, kImeClauseMax);
  const LONG got = imm.ImmGetCompositionStringA(
      context, index, clauses + n, static_cast<DWORD>((kImeClauseMax - n) * sizeof(int)));
  if (got <= 0) return;
  const int entries = static_cast<int>(static_cast<DWORD>(got) / sizeof(int));
  *count = n + ClampInt(entries, 0, kImeClauseMax - n);
}

}  // namespace
}  // namespace qx

extern "C" void QX_API imm_GetCompositionString(HIMC context, LPARAM flags, ImeTextRecord* record) {
  if (record == nullptr) return;
  if ((flags & GCS_RESULTSTR) && !qx::TakeText(context, GCS_RESULTSTR, record->resultText,
                                               &record->resultLength, qx::ImeCapacity(*record), 0))
    return;
  if (!record->trackClauses) return;
  if (flags & GCS_RESULTCLAUSE)
    qx::TakeClauses(context, GCS_RESULTCLAUSE, record->resultClauses, &record->resultClauseCount);
  // The reading stays below 256 bytes.
  if ((flags & GCS_RESULTREADSTR) && !qx::TakeText(context, GCS_RESULTREADSTR, record->readingText,
                                                   &record->readingLength, qx::kImeTextMax, 1))
    return;
  if (flags & GCS_RESULTREADCLAUSE)
    qx::TakeClauses(context, GCS_RESULTREADCLAUSE, record->readingClauses,
                    &record->readingClauseCount);
}
