// Every loop of every table against the same entry of the MMX table (the MMX
// loops and the scalar plain loops, which define the bytes of each path), on
// random rows in one block of memory: widths 0 to 64, every start alignment
// up to 32 bytes, padded strides, rows that overlap in the same memory, and a
// no-access page flush before or after the block.
#include <gtest/gtest.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "tests/blit/core/row_tables.h"
#include "tests/support/surface_fixture.h"

namespace {

using qx::RowLoops;

// Rows of one surface inside the block.
struct Rows {
  long offset;  // of the first row in memory
  int stride;
};

struct Case {
  int width = 0, rows = 1;
  Rows dst, src[3];
  int count = 1;  // surfaces: the destination and count - 1 sources
  int weight = 0;
  COLORREF colour = 0;
  int maskStep = 3;  // of the plain mask loops: 1 (8-bit mask) or 3
  int low = 0, high = 255;  // mask bytes a key wipe shows
};

// Lays out `count` surfaces of width x 3 bytes a row: apart at any alignment,
// or (one case in four) the sources within 40 bytes of the destination, as
// when a surface is drawn onto itself. Offsets are moved to start at 0 and the
// block size is returned.
size_t Place(std::mt19937& rng, Case* c) {
  Rows* all[4] = {&c->dst, &c->src[0], &c->src[1], &c->src[2]};
  const int bytes = 3 * c->width;
  const bool overlap = rng() % 4 == 0;
  const int shared = bytes + static_cast<int>(rng() % 10);
  long next = static_cast<long>(rng() % 32);
  for (int k = 0; k < c->count; ++k) {
    Rows& r = *all[k];
    r.stride = overlap && rng() % 4 != 0 ? shared : bytes + static_cast<int>(rng() % 10);
    if (overlap && k > 0) {
      r.offset = c->dst.offset + static_cast<long>(rng() % 81) - 40;
    } else {
      r.offset = next;
      next += static_cast<long>(r.stride) * c->rows + static_cast<long>(rng() % 32);
    }
  }
  long low = 0, high = 0;
  for (int k = 0; k < c->count; ++k) {
    const Rows& r = *all[k];
    low = std::min(low, r.offset);
    high = std::max(high, r.offset + static_cast<long>(r.stride) * (c->rows - 1) + bytes);
  }
  for (int k = 0; k < c->count; ++k) all[k]->offset -= low;
  return static_cast<size_t>(std::max(high - low, 1L));
}

// Bytes in runs of 12 that are all 0, all 255 or random, so that the mask
// loops meet groups they skip, groups they copy and groups they mix.
void FillBlock(std::mt19937& rng, uint8_t* p, size_t size, bool maskLike) {
  for (size_t i = 0; i < size; i += 12) {
    const int kind = maskLike ? static_cast<int>(rng() % 4) : 3;
    for (size_t k = i; k < std::min(size, i + 12); ++k)
      p[k] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(rng());
  }
}

struct Operation {
  const char* name;
  int count;      // surfaces
  bool maskLike;  // the block is filled with mask-like runs
  std::function<int(std::mt19937&)> weight;
  std::function<void(const RowLoops&, uint8_t*, const Case&)> run;
};

int PickWeight(std::mt19937& rng, std::initializer_list<int> special, int low, int high) {
  if (rng() % 3 == 0) return *(special.begin() + rng() % special.size());
  return low + static_cast<int>(rng() % static_cast<unsigned>(high - low + 1));
}

std::vector<Operation> Operations() {
  auto at = [](uint8_t* base, const Rows& r) { return base + r.offset; };
  return {
      {"copyRows", 2, false, [](std::mt19937&) { return 0; },
       [at](const RowLoops& l, uint8_t* b, const Case& c) {
         l.copyRows(at(b, c.dst), at(b, c.src[0]), c.width, c.rows, c.dst.stride, c.src[0].stride);
       }},
      {"blendMmxPath", 3, false,
       [](std::mt19937& rng) { return PickWeight(rng, {1, 128, 254, -7, 300, 65536 + 128}, 0, 256); },
       [at](const RowLoops& l, uint8_t* b, const Case& c) {
         l.blendMmxPath(at(b, c.dst), at(b, c.src[0]), at(b, c.src[1]), c.width, c.rows, c.dst.stride,
                    c.src[0].stride, c.src[1].stride, c.weight);
       }},
      {"blendPlainPath", 3, false,
       [](std::mt19937& rng) { return PickWeight(rng, {0, 255, 256, -7, 300, 65536 + 128}, 0, 256); },
       [at](const RowLoops& l, uint8_t* b, const Case& c) {
         l.blendPlainPath(at(b, c.dst), at(b, c.src[0]), at(b, c.src[1]), c.width, c.rows, c.dst.stride,
                      c.src[0].stride, c.src[1].stride, c.weight);
       }},
      {"fillMmxPath", 1, false, [](std::mt19937& rng) { return PickWeight(rng, {0, 1, 255, 256}, 0, 256); },
       [at](const RowLoops& l, uint8_t* b, const Case& c) {
         l.fillMmxPath(at(b, c.dst), c.width, c.rows, c.dst.stride, c.weight, c.colour);
       }},
      {"fillPlainPath", 1, false, [](std::mt19937& rng) { return PickWeight(rng, {0, 1, 255, 256}, 0, 256); },
       [at](const RowLoops& l, uint8_t* b, const Case& c) {
         l.fillPlainPath(at(b, c.dst), c.width, c.rows, c.dst.stride, c.weight, c.colour);
       }},
      {"addRows", 1, false, [](std::mt19937& rng) { return PickWeight(rng, {0, 1, 255}, 0, 255); },
       [at](const RowLoops& l, uint8_t* b, const Case& c) {
         l.addRows(at(b, c.dst), 3 * c.width, c.rows, c.dst.stride, static_cast<unsigned>(c.weight));
       }},
      {"maskAlphaMmxPath", 3, true,
       [](std::mt19937& rng) { return PickWeight(rng, {1, 128, 254, 255, 256, 256}, 1, 256); },
       [at](const RowLoops& l, uint8_t* b, const Case& c) {
         l.maskAlphaMmxPath(at(b, c.dst), at(b, c.src[0]), at(b, c.src[1]), c.width, c.rows,
                        c.dst.stride, c.src[0].stride, c.src[1].stride, c.weight);
       }},
      {"maskTimeMmxPath", 4, true,
       [](std::mt19937& rng) {
         return PickWeight(rng, {-40000, -32768, -1, 0, 255, 256, 510}, -300, 510);
       },
       [at](const RowLoops& l, uint8_t* b, const Case& c) {
         l.maskTimeMmxPath(at(b, c.dst), at(b, c.src[0]), at(b, c.src[1]), at(b, c.src[2]), c.width,
                       c.rows, c.dst.stride, c.src[0].stride, c.src[1].stride, c.src[2].stride,
                       c.weight);
       }},
      {"maskAlphaPlainPath", 3, true,
       [](std::mt19937& rng) { return PickWeight(rng, {1, 128, 254, 255, 256, 256}, 1, 256); },
       [at](const RowLoops& l, uint8_t* b, const Case& c) {
         l.maskAlphaPlainPath(at(b, c.dst), at(b, c.src[0]), at(b, c.src[1]), c.width, c.rows,
                          c.dst.stride, c.src[0].stride, c.src[1].stride, c.maskStep, c.weight);
       }},
      {"maskTimePlainPath", 4, true,
       [](std::mt19937& rng) {
         return PickWeight(rng, {INT32_MIN, -40000, -1, 0, 255, 256, 510, 511, 512, 100000, INT32_MAX},
                           -300, 800);
       },
       [at](const RowLoops& l, uint8_t* b, const Case& c) {
         l.maskTimePlainPath(at(b, c.dst), at(b, c.src[0]), at(b, c.src[1]), at(b, c.src[2]), c.width,
                         c.rows, c.dst.stride, c.src[0].stride, c.src[1].stride, c.src[2].stride,
                         c.maskStep, c.weight);
       }},
      {"maskKeyRows", 3, true,
       [](std::mt19937& rng) { return PickWeight(rng, {256, 256, 1, 128, 255}, 1, 256); },
       [at](const RowLoops& l, uint8_t* b, const Case& c) {
         l.maskKeyRows(at(b, c.dst), at(b, c.src[0]), at(b, c.src[1]), c.width, c.rows,
                       c.dst.stride, c.src[0].stride, c.src[1].stride, c.maskStep, c.low, c.high,
                       c.weight);
       }},
      {"colorKeyRows", 2, true,
       [](std::mt19937& rng) { return PickWeight(rng, {256, 256, 1, 128, -7, 300, 65536 + 64}, 1, 256); },
       [at](const RowLoops& l, uint8_t* b, const Case& c) {
         l.colorKeyRows(at(b, c.dst), at(b, c.src[0]), c.width, c.rows, c.dst.stride,
                        c.src[0].stride, c.weight);
       }},
  };
}

class RowLoopsDifferential : public qxtest::EveryTable {};

TEST_P(RowLoopsDifferential, EveryLoopGivesTheBytesOfItsPath) {
  for (const Operation& op : Operations()) {
    std::mt19937 rng(77);
    for (int run = 0; run < 2500; ++run) {
      Case c;
      c.count = op.count;
      c.width = run < 65 ? run : static_cast<int>(rng() % 65);
      c.rows = 1 + static_cast<int>(rng() % 3);
      c.weight = op.weight(rng);
      c.colour = rng();
      c.maskStep = rng() % 3 == 0 ? 1 : 3;
      // Shown above a key, or below a time.
      if (rng() % 2 == 0) {
        c.low = 1 + static_cast<int>(rng() % 255);
      } else {
        c.high = static_cast<int>(rng() % 256);
      }
      const size_t size = Place(rng, &c);
      const bool after = rng() % 2 == 0;
      qxtest::GuardedBlock tested(size, after, !after);
      FillBlock(rng, tested.data(), size, op.maskLike);
      std::vector<uint8_t> expected(tested.data(), tested.data() + size);
      op.run(qx::kMmxLoops, expected.data(), c);
      op.run(Loops(), tested.data(), c);
      const std::vector<uint8_t> got(tested.data(), tested.data() + size);
      ASSERT_EQ(got, expected) << op.name << " run " << run << ", width " << c.width << ", rows "
                               << c.rows << ", weight " << c.weight << ", destination at "
                               << c.dst.offset << ", first source at " << c.src[0].offset;
    }
  }
}

// The MMX blend and the plain blend agree byte for byte for every weight
// (the 16-bit lanes keep bits 8 to 15 of the product), and each table's
// blends give those bytes: every pair of bytes, every weight 0..256 and
// weights far outside it.
TEST_P(RowLoopsDifferential, BlendsAgreeForEveryWeightAndBytePair) {
  const int width = 65536 / 3 + 1, n = 3 * width;
  std::vector<uint8_t> first(n), second(n), reference(n), mmx(n), plain(n);
  for (int i = 0; i < n; ++i) {
    first[i] = static_cast<uint8_t>(i);
    second[i] = static_cast<uint8_t>(i >> 8);
  }
  std::vector<int> weights;
  for (int w = 0; w <= 256; ++w) weights.push_back(w);
  for (int w : {-1, -256, 257, 511, 65535, 65536 + 37, INT32_MIN, INT32_MAX}) weights.push_back(w);
  for (int w : weights) {
    qx::kMmxLoops.blendPlainPath(reference.data(), first.data(), second.data(), width, 1, 0, 0, 0, w);
    Loops().blendMmxPath(mmx.data(), first.data(), second.data(), width, 1, 0, 0, 0, w);
    Loops().blendPlainPath(plain.data(), first.data(), second.data(), width, 1, 0, 0, 0, w);
    ASSERT_EQ(mmx, reference) << "MMX path, weight " << w;
    ASSERT_EQ(plain, reference) << "plain path, weight " << w;
  }
}

// The MMX fill mixes toward the destination by 256 - alpha, the plain fill
// toward the colour by alpha: the same bytes for every alpha and byte pair.
TEST_P(RowLoopsDifferential, FillsAgreeForEveryWeight) {
  const int width = 256, n = 3 * width;  // 3 is odd, so each channel meets every byte
  std::vector<uint8_t> start(n), reference(n), mmx(n), plain(n);
  for (int i = 0; i < n; ++i) start[i] = static_cast<uint8_t>(i);
  for (int alpha = 0; alpha <= 256; ++alpha) {
    for (uint32_t c = 0; c < 256; c += 9) {
      const COLORREF colour = RGB(c, 255 - c, c * 7);
      reference = mmx = plain = start;
      qx::kMmxLoops.fillPlainPath(reference.data(), width, 1, 0, alpha, colour);
      Loops().fillMmxPath(mmx.data(), width, 1, 0, alpha, colour);
      Loops().fillPlainPath(plain.data(), width, 1, 0, alpha, colour);
      ASSERT_EQ(mmx, reference) << "MMX path, alpha " << alpha << ", colour " << colour;
      ASSERT_EQ(plain, reference) << "plain path, alpha " << alpha << ", colour " << colour;
    }
  }
}

// Scaling both ways at random ratios, exact 2:1 among them, now and then a
// footprint of more than 65536 source pixels, and now and then a source and
// destination in the same memory.
TEST_P(RowLoopsDifferential, ScalingGivesTheBytesOfTheMmxTable) {
  std::mt19937 rng(99);
  auto pick = [&](int lo, int hi) { return lo + static_cast<int>(rng() % (hi - lo + 1)); };
  for (int run = 0; run < 600; ++run) {
    const bool huge = run % 50 == 0;
    const int sw = huge ? pick(260, 400) : pick(1, 70), sh = huge ? pick(260, 300) : pick(1, 40);
    const int dw = run % 5 == 0 ? std::max(1, sw / 2) : pick(1, 70);
    const int dh = run % 5 == 0 ? std::max(1, sh / 2) : pick(1, 40);
    const int srcStride = 3 * sw + pick(0, 5), dstStride = 3 * dw + pick(0, 5);
    if (run % 7 == 3) {
      // Destination and source rows in one block, as within one surface.
      const int stride = std::max(srcStride, dstStride);
      const int rows = std::max(sh, dh) + pick(0, 3);
      std::vector<uint8_t> block(static_cast<size_t>(stride) * rows + 3 * 70);
      for (uint8_t& b : block) b = static_cast<uint8_t>(rng());
      const size_t at = static_cast<size_t>(pick(0, 3 * 70));
      std::vector<uint8_t> expected = block;
      qx::kMmxLoops.bilinearRows(expected.data() + at, stride, dw, dh, expected.data(), stride, sw, sh);
      Loops().bilinearRows(block.data() + at, stride, dw, dh, block.data(), stride, sw, sh);
      ASSERT_EQ(block, expected) << "run " << run << ", in one block: " << sw << "x" << sh << " to " << dw
                                 << "x" << dh << " at " << at;
      continue;
    }
    qxtest::GuardedBlock src(static_cast<size_t>(srcStride) * sh, true, false);
    for (size_t i = 0; i < src.size(); ++i) src.data()[i] = static_cast<uint8_t>(rng());
    std::vector<uint8_t> start(static_cast<size_t>(dstStride) * dh);
    for (uint8_t& b : start) b = static_cast<uint8_t>(rng());
    std::vector<uint8_t> expected = start, got = start;
    qx::kMmxLoops.bilinearRows(expected.data(), dstStride, dw, dh, src.data(), srcStride, sw, sh);
    Loops().bilinearRows(got.data(), dstStride, dw, dh, src.data(), srcStride, sw, sh);
    ASSERT_EQ(got, expected) << "run " << run << ": " << sw << "x" << sh << " to " << dw << "x" << dh;
  }
}

// At levels 255 and 256 the MMX mask loop copies a group of 4 pixels (from
// the row's start) whose 12 mask bytes are all 255: masks of whole groups
// that are 255, 0, random, or 255 but for one byte, on rows long enough for
// several register runs and a last part, on the guarded edge of a block.
TEST_P(RowLoopsDifferential, MaskGroupsOfAll255CopyAtFullLevels) {
  std::mt19937 rng(91);
  for (int run = 0; run < 400; ++run) {
    const int width = 1 + static_cast<int>(rng() % 100), n = 3 * width;
    const int level = rng() % 2 == 0 ? 255 : 256;
    qxtest::GuardedBlock dst(static_cast<size_t>(n), true, false);
    std::vector<uint8_t> src(n), mask(n);
    for (int i = 0; i < n; ++i) {
      dst.data()[i] = static_cast<uint8_t>(rng());
      src[i] = static_cast<uint8_t>(rng());
    }
    for (int g = 0; g < n; g += 12) {
      const unsigned kind = rng() % 4;
      for (int i = g; i < std::min(n, g + 12); ++i)
        mask[i] = kind == 0 || kind == 3 ? 255 : kind == 1 ? 0 : static_cast<uint8_t>(rng());
      if (kind == 3) mask[g + static_cast<int>(rng() % std::min(12, n - g))] = rng() % 255;
    }
    std::vector<uint8_t> expected(dst.data(), dst.data() + n);
    qx::kMmxLoops.maskAlphaMmxPath(expected.data(), src.data(), mask.data(), width, 1, 0, 0, 0,
                                   level);
    Loops().maskAlphaMmxPath(dst.data(), src.data(), mask.data(), width, 1, 0, 0, 0, level);
    ASSERT_EQ(std::vector<uint8_t>(dst.data(), dst.data() + n), expected)
        << "run " << run << ", width " << width << ", level " << level;
  }
}

QX_EVERY_TABLE(RowLoopsDifferential);

}  // namespace
