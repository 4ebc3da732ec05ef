/*
 * Walks counted text one character at a time: CharBytesAt sizes it, the sink measures it, the pen
 * wraps if needed, and the sink draws it. The walk ends at the first character that would cross
 * the bottom edge.
 */
#include "draw/text_layout.h"

namespace qx {

namespace {

// Pen and line arithmetic wraps like the 32-bit machine's, never traps.
int Add(int a, int b) {
  return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int Sub(int a, int b) {
  return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace

int LayOutText(const uint8_t* text, int length, const TextBox& box, const MultibyteTable& table,
               const TextSink& sink) {
  if (text == nullptr || length <= 0) return box.lineHeight;
  const int lineStep = Add(box.lineHeight, box.lineSpacing);
  int x = box.left;
  int y = box.top;
  int i = 0;
  while (i < length) {
    if (box.breaking) {
      int newline = 0;
      if (text[i] == '\n')
        newline = 1;
      else if (text[i] == '\r' && i + 1 < length && text[i + 1] == '\n')
        newline = 2;
      if (newline != 0) {
        x = box.left;
        y = Add(y, lineStep);
        i += newline;
        continue;
      }
    }
    const int bytesOfChar = CharBytesAt(text, length, i, table);
    const unsigned code = bytesOfChar == 2 ? (unsigned{text[i]} << 8 | text[i + 1]) : text[i];
    int64_t width = 0, height = 0;
    sink.measure(sink.context, reinterpret_cast<const char*>(text + i), bytesOfChar, &width,
                 &height);
    // With x 90, width 12, spacing 0 and right 100, 102 passes the edge and the pen wraps. The
    // test is not repeated, so a character wider than the box is still drawn, at the left of the
    // next line.
    if (box.breaking && int64_t{x} + width + box.charSpacing > box.right) {
      x = box.left;
      y = Add(y, lineStep);
    }
    // The refused line is not counted: y 40 and top 10 return 30.
    if (int64_t{y} + height > box.bottom) return Sub(y, box.top);
    sink.draw(sink.context, x, y, code);
    x = Add(x, Add(static_cast<int>(width), box.charSpacing));
    i += bytesOfChar;
  }
  return Sub(Add(y, box.lineHeight), box.top);
}

}  // namespace qx
