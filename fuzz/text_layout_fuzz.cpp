// Any bytes as counted multibyte text with any box, spacings and glyph sizes:
// the layout walk reads only the counted bytes, hands every character over
// with its own 1 or 2 bytes in order, draws nothing below the box, and its
// pen and line arithmetic never traps.
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "draw/text_layout.h"

namespace {

struct Walk {
  const uint8_t* text;
  int length;
  int next;  // index the next character must start at
  bool breaking;
  int bottom;
  int64_t sizes[4];  // widths and heights, picked by the character's first byte
  int pending;       // bytes of the character measured last, not yet drawn
  unsigned code;
};

uint8_t leadMarks[32], trailMarks[32];
bool Lead(unsigned b) { return (leadMarks[b >> 3 & 31] >> (b & 7)) & 1; }
bool Trail(unsigned b) { return (trailMarks[b >> 3 & 31] >> (b & 7)) & 1; }

void Measure(void* context, const char* text, int bytes, int64_t* width, int64_t* height) {
  Walk* w = static_cast<Walk*>(context);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
  if (bytes != 1 && bytes != 2) abort();
  // Line breaks are skipped, never measured; every other byte is.
  while (w->breaking && w->next < w->length && p != w->text + w->next &&
         (w->text[w->next] == '\n' || w->text[w->next] == '\r'))
    ++w->next;
  if (p != w->text + w->next || w->next + bytes > w->length) abort();
  w->code = bytes == 2 ? (unsigned{p[0]} << 8 | p[1]) : p[0];
  w->pending = bytes;
  *width = w->sizes[p[0] & 1];
  *height = w->sizes[2 + (p[0] >> 7)];
}

void Draw(void* context, int x, int y, unsigned code) {
  Walk* w = static_cast<Walk*>(context);
  if (w->pending == 0 || code != w->code) abort();
  if (int64_t{y} + w->sizes[2 + (w->text[w->next] >> 7)] > w->bottom) abort();
  w->next += w->pending;
  w->pending = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kHead = 4 * 8 + 4 * 4 + 64 + 2;
  if (size < kHead) return 0;
  int32_t v[8];
  memcpy(v, data, sizeof v);
  int32_t s[4];
  memcpy(s, data + 32, sizeof s);
  memcpy(leadMarks, data + 48, 32);
  memcpy(trailMarks, data + 80, 32);
  const bool cp932 = data[112] & 1;
  const bool breaking = data[112] & 2;
  // The text in a block of exactly its length, so a read past it is seen.
  std::vector<uint8_t> text(data + kHead, data + size);
  const int length = static_cast<int>(text.size());
  const qx::TextBox box = {v[0], v[1], v[2], v[3], breaking, v[4], v[5], v[6]};
  const qx::MultibyteTable table = {cp932 ? 932 : 1252, &Lead, &Trail};
  Walk walk = {text.data(), length, 0, breaking, v[3], {s[0], s[1], s[2], s[3]}, 0, 0};
  qx::LayOutText(text.empty() ? nullptr : text.data(), length, box, table,
                 qx::TextSink{&Measure, &Draw, &walk});
  return 0;
}
