#include <gtest/gtest.h>
#include <limits.h>

#include <random>

#include "tests/blit/core/row_tables.h"
#include "tests/support/model_math.h"
#include "tests/support/surface_fixture.h"

namespace {

using qxtest::FirstDifference;
using qxtest::FloorDiv;
using qxtest::EitherGuard;
using qxtest::TestSurface;

enum class Fn { kKey, kKey2, kTime };

struct KeyCall {
  Fn fn;
  int x, y, w, h, sx, sy, mx, my;
  int value;       // key or time
  int level = 256; // MaskKeyBlt2 only
};

void Call(TestSurface& d, TestSurface& s, TestSurface& m, const KeyCall& c) {
  switch (c.fn) {
    case Fn::kKey:
      MaskKeyBlt(d.get(), c.x, c.y, c.w, c.h, s.get(), c.sx, c.sy, m.get(), c.mx, c.my, c.value);
      break;
    case Fn::kKey2:
      MaskKeyBlt2(d.get(), c.x, c.y, c.w, c.h, s.get(), c.sx, c.sy, m.get(), c.mx, c.my, c.value,
                  c.level);
      break;
    case Fn::kTime:
      MaskTimeKeyBlt(d.get(), c.x, c.y, c.w, c.h, s.get(), c.sx, c.sy, m.get(), c.mx, c.my, c.value);
      break;
  }
}

// The mask value of a pixel: an 8-bit mask's index, a 24-bit mask's blue byte.
int MaskValue(TestSurface& m, int x, int y) { return m.Pixel(x, y)[0]; }

bool Shown(const KeyCall& c, int maskValue) {
  if (c.fn == Fn::kTime) return c.value > maskValue;
  return maskValue > (c.value & 0xFF);
}

// The colour a source pixel offers; false for an 8-bit index past the table.
bool SourceColour(TestSurface& s, int x, int y, int out[3]) {
  const BYTE* p = s.Pixel(x, y);
  if (s.BitCount() == 24) {
    for (int c = 0; c < 3; ++c) out[c] = p[c];
    return true;
  }
  if (*p >= s.TableEntries()) return false;
  const RGBQUAD& e = s.Color(*p);
  out[0] = e.rgbBlue;
  out[1] = e.rgbGreen;
  out[2] = e.rgbRed;
  return true;
}

int Blend(int d, int s, int level) { return static_cast<int>(d + FloorDiv((s - d) * level, 256)); }

// Every position of the call's rectangle that lies inside all three surfaces
// takes the source where the mask shows it.
void Model(TestSurface& d, TestSurface& s, TestSurface& m, const KeyCall& c) {
  const int level = c.fn == Fn::kKey2 ? c.level : 256;
  for (int q = 0; q < c.h; ++q)
    for (int p = 0; p < c.w; ++p) {
      if (!d.Contains(c.x + p, c.y + q) || !s.Contains(c.sx + p, c.sy + q) ||
          !m.Contains(c.mx + p, c.my + q))
        continue;
      if (!Shown(c, MaskValue(m, c.mx + p, c.my + q))) continue;
      int colour[3];
      if (!SourceColour(s, c.sx + p, c.sy + q, colour)) continue;
      BYTE* out = d.Pixel(c.x + p, c.y + q);
      for (int ch = 0; ch < 3; ++ch) out[ch] = static_cast<BYTE>(Blend(out[ch], colour[ch], level));
    }
}

// Once for every table of row loops.
class MaskKeyBltTables : public qxtest::EveryTable {};

TEST_P(MaskKeyBltTables, AllThreeMatchModelOnRandomSurfaces) {
  std::mt19937 rng(20261218);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int tableSizes[] = {256, 20, 1};
  for (int iter = 0; iter < 600; ++iter) {
    const int dw = pick(1, 40), dh = pick(1, 8);
    const int sw = pick(1, 40), sh = pick(1, 8);
    const int mw = pick(1, 40), mh = pick(1, 8);
    const int srcBits = pick(0, 1) ? 24 : 8;
    TestSurface d(EitherGuard(dw, dh, 24), 1000 + iter);
    TestSurface s(EitherGuard(sw, sh, srcBits, srcBits == 8 ? tableSizes[pick(0, 2)] : -1), 2000 + iter);
    TestSurface m(EitherGuard(mw, mh, pick(0, 1) ? 24 : 8), 3000 + iter);
    KeyCall c{static_cast<Fn>(pick(0, 2)), pick(-4, dw + 1), pick(-4, dh + 1), pick(-2, 15),
              pick(-2, 10), pick(-4, sw + 1), pick(-4, sh + 1), pick(-4, mw + 1), pick(-4, mh + 1),
              0};
    c.value = c.fn == Fn::kTime ? pick(-3, 260) : pick(-300, 600);
    c.level = pick(1, 256);
    TestSurface e(EitherGuard(dw, dh, 24), 1000 + iter);
    const std::vector<BYTE> srcBefore = s.Snapshot(), maskBefore = m.Snapshot();
    Model(e, s, m, c);
    Call(d, s, m, c);
    SCOPED_TRACE(testing::Message() << "iter " << iter << " fn " << static_cast<int>(c.fn) << " dst "
                                    << dw << "x" << dh << " src " << sw << "x" << sh << "/" << srcBits
                                    << " mask " << mw << "x" << mh << "/" << m.BitCount() << " rect "
                                    << c.x << "," << c.y << " " << c.w << "x" << c.h << " src at "
                                    << c.sx << "," << c.sy << " mask at " << c.mx << "," << c.my
                                    << " value " << c.value << " level " << c.level);
    ASSERT_EQ(FirstDifference(d.Snapshot(), e.Snapshot()), -1);
    ASSERT_EQ(s.Snapshot(), srcBefore);
    ASSERT_EQ(m.Snapshot(), maskBefore);
  }
}
QX_EVERY_TABLE(MaskKeyBltTables);

// A 4 x 1 row whose mask values are 0, 1, 128 and 255: which pixels show the
// source (white) over the destination (black) for a key or a time.
struct ThresholdCase {
  Fn fn;
  int value;
  const char* shown;  // one letter per pixel: 'S' source, '.' destination
};

const ThresholdCase kThresholds[] = {
    {Fn::kKey, 0, ".SSS"},    {Fn::kKey, 1, "..SS"},       {Fn::kKey, 128, "...S"},
    {Fn::kKey, 255, "...."},  {Fn::kKey, 256, ".SSS"},     {Fn::kKey, -1, "...."},
    {Fn::kKey, 0x180, "...S"}, {Fn::kTime, 0, "...."},     {Fn::kTime, -7, "...."},
    {Fn::kTime, INT_MIN, "...."}, {Fn::kTime, 1, "S..."},  {Fn::kTime, 2, "SS.."},
    {Fn::kTime, 128, "SS.."}, {Fn::kTime, 129, "SSS."},    {Fn::kTime, 255, "SSS."},
    {Fn::kTime, 256, "SSSS"}, {Fn::kTime, INT_MAX, "SSSS"},
};

TEST(MaskKeyBlt, ThresholdTable) {
  const BYTE maskValues[4] = {0, 1, 128, 255};
  for (int maskBits : {8, 24}) {
    for (const ThresholdCase& t : kThresholds) {
      SCOPED_TRACE(testing::Message() << "mask bits " << maskBits << " fn " << static_cast<int>(t.fn)
                                      << " value " << t.value);
      TestSurface d(EitherGuard(4, 1, 24), 1), s(EitherGuard(4, 1, 24), 2), m(EitherGuard(4, 1, maskBits), 3);
      d.Fill(0);
      s.Fill(255);
      for (int i = 0; i < 4; ++i) {
        BYTE* p = m.Pixel(i, 0);
        p[0] = maskValues[i];
        // The green and red bytes of a 24-bit mask are not read.
        if (maskBits == 24) p[1] = p[2] = static_cast<BYTE>(255 - maskValues[i]);
      }
      Call(d, s, m, KeyCall{t.fn, 0, 0, 4, 1, 0, 0, 0, 0, t.value});
      std::string got;
      for (int i = 0; i < 4; ++i) got += d.Pixel(i, 0)[0] == 255 ? 'S' : '.';
      EXPECT_EQ(got, t.shown);
    }
  }
}

// Levels: shown pixels move from the destination toward the source by
// floor((s - d) * level / 256); levels past 0..256 are held to that range.
TEST(MaskKeyBlt2, LevelTable) {
  struct Row {
    int level, d, s, expected;
  };
  const Row rows[] = {
      {255, 0, 255, 254}, {256, 0, 255, 255}, {128, 0, 255, 127}, {128, 200, 101, 150},
      {1, 255, 0, 254},   {1, 0, 255, 0},     {0, 10, 250, 10},   {-40, 10, 250, 10},
      {300, 10, 250, 250}, {INT_MAX, 10, 250, 250}, {INT_MIN, 10, 250, 10},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "level " << r.level);
    TestSurface d(EitherGuard(1, 1, 24), 1), s(EitherGuard(1, 1, 24), 2), m(EitherGuard(1, 1, 8), 3);
    d.Fill(static_cast<BYTE>(r.d));
    s.Fill(static_cast<BYTE>(r.s));
    m.Fill(200);
    MaskKeyBlt2(d.get(), 0, 0, 1, 1, s.get(), 0, 0, m.get(), 0, 0, 10, r.level);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(d.Pixel(0, 0)[c], r.expected);
  }
}

// An 8-bit source draws its own table's colours; an index past the table
// (biClrUsed 3 here) keeps the destination.
TEST(MaskKeyBlt, EightBitSourceUsesItsTable) {
  TestSurface d(EitherGuard(4, 1, 24), 1), s(EitherGuard(4, 1, 8, 3), 2), m(EitherGuard(4, 1, 8), 3);
  d.Fill(7);
  m.Fill(255);
  s.Color(0) = RGBQUAD{255, 0, 0, 0};
  s.Color(2) = RGBQUAD{1, 2, 3, 99};
  const BYTE indices[4] = {0, 2, 3, 255};
  for (int i = 0; i < 4; ++i) *s.Pixel(i, 0) = indices[i];
  MaskKeyBlt(d.get(), 0, 0, 4, 1, s.get(), 0, 0, m.get(), 0, 0, 0);
  const BYTE expected[4][3] = {{255, 0, 0}, {1, 2, 3}, {7, 7, 7}, {7, 7, 7}};
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(d.Pixel(i, 0)[c], expected[i][c]) << "pixel " << i;
}

// A 32-bit mask is entered at 4 bytes a column but stepped 3 bytes a pixel,
// so its pixel i is read at byte 4 * x + 3 * i of the row.
TEST(MaskKeyBlt, WideMaskIsSteppedThreeBytesAPixel) {
  TestSurface d(EitherGuard(3, 1, 24), 1), s(EitherGuard(3, 1, 24), 2), m(EitherGuard(4, 1, 32), 3);
  d.Fill(0);
  s.Fill(255);
  m.Fill(0);
  BYTE* row = m.Pixel(0, 0);
  row[4 + 3] = 1;  // pixel 1 of a rectangle that starts at mask column 1
  MaskKeyBlt(d.get(), 0, 0, 3, 1, s.get(), 0, 0, m.get(), 1, 0, 0);
  EXPECT_EQ(d.Pixel(0, 0)[0], 0);
  EXPECT_EQ(d.Pixel(1, 0)[0], 255);
  EXPECT_EQ(d.Pixel(2, 0)[0], 0);
}

// A 16-bit mask is still stepped 3 bytes a pixel: its rows (8 bytes here) are
// too short for that, so each row's reads run on into the row above. That is
// followed while the reads stay within the mask's 24 bytes, and the call
// draws nothing once the last read would pass them.
TEST(MaskKeyBlt, NarrowMaskReadsRunIntoTheRowAbove) {
  struct Row {
    int maskY, width, height;
    const char* shown;  // image row 0 then row 1 of the destination, 'S' source
  };
  const Row rows[] = {
      // Mask image rows 1 and 2 are memory rows 1 and 0: the rectangle's
      // bottom row reads bytes 0, 3, 6, 9, its top row bytes 8, 11, 14, 17.
      {1, 4, 2, ".S.. .S.S"},
      // Image row 0 is memory row 2, from byte 16: 16, 19, 22 stay inside...
      {0, 3, 1, "..S. ...."},
      // ...and byte 25 does not.
      {0, 4, 1, ".... ...."},
      {0, 4, 2, ".... ...."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "mask y " << r.maskY << " size " << r.width << "x" << r.height);
    TestSurface d(EitherGuard(4, 2, 24), 1), s(EitherGuard(4, 2, 24), 2), m(EitherGuard(4, 3, 16), 3);
    d.Fill(0);
    s.Fill(255);
    m.Fill(0);
    BYTE* bytes = m.get()->pixels;
    for (int i : {3, 9, 11, 22}) bytes[i] = 200;
    MaskKeyBlt(d.get(), 0, 0, r.width, r.height, s.get(), 0, 0, m.get(), 0, r.maskY, 0);
    std::string got;
    for (int y = 0; y < 2; ++y) {
      if (y) got += ' ';
      for (int x = 0; x < 4; ++x) got += d.Pixel(x, y)[0] == 255 ? 'S' : '.';
    }
    EXPECT_EQ(got, r.shown);
  }
}

// Calls that must leave every byte of the destination as it was.
TEST(MaskKeyBlt, RefusedCallsDrawNothing) {
  struct Row {
    const char* name;
    int dstBits, srcBits, maskBits;
    bool nullSource, nullMask;
  };
  const Row rows[] = {
      {"8-bit destination", 8, 24, 8, false, false},
      {"32-bit destination", 32, 24, 8, false, false},
      {"32-bit source", 24, 32, 8, false, false},
      {"16-bit source", 24, 16, 8, false, false},
      // Stepping 3 bytes a pixel over the whole mask would run past its last row.
      {"16-bit mask", 24, 24, 16, false, false},
      {"4-bit mask", 24, 24, 4, false, false},
      {"1-bit mask", 24, 24, 1, false, false},
      {"no source", 24, 24, 8, true, false},
      {"no mask", 24, 24, 8, false, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TestSurface d(EitherGuard(9, 5, r.dstBits), 1), s(EitherGuard(9, 5, r.srcBits), 2), m(EitherGuard(9, 5, r.maskBits), 3);
    m.Fill(255);
    const std::vector<BYTE> before = d.Snapshot();
    for (Fn fn : {Fn::kKey, Fn::kKey2, Fn::kTime}) {
      KeyCall c{fn, 0, 0, 9, 5, 0, 0, 0, 0, fn == Fn::kTime ? 1000 : 0, 128};
      DibSurface* src = r.nullSource ? nullptr : s.get();
      DibSurface* mask = r.nullMask ? nullptr : m.get();
      if (fn == Fn::kTime)
        MaskTimeKeyBlt(d.get(), c.x, c.y, c.w, c.h, src, c.sx, c.sy, mask, c.mx, c.my, c.value);
      else
        MaskKeyBlt2(d.get(), c.x, c.y, c.w, c.h, src, c.sx, c.sy, mask, c.mx, c.my, c.value, c.level);
      EXPECT_EQ(d.Snapshot(), before);
    }
  }
  MaskKeyBlt(nullptr, 0, 0, 1, 1, nullptr, 0, 0, nullptr, 0, 0, 0);
}

}  // namespace
