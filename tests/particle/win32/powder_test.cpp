/*
 * Runs whole particle frames on real DIB sections and checks the pixels they leave. A frame moves
 * the set, emits, copies the blocks still at home and then draws the live particles. Background,
 * Blocks and Picture fill the surfaces with patterns that can be told apart, so a pixel shows
 * which of these stages wrote it last. BlockSet supplies a grid of eight blocks, and InEllipse8
 * tells which pixels of a block a drawn particle covers.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <memory>

#include "draw/ellipse_fill.h"
#include "qx_utility.h"

namespace {

// A DIB section filled by fill(x, y, channel), so FastBlt works on either path.
struct Section {
  DibSurface s;
  int stride;
  Section(int w, int h, BYTE (*fill)(int x, int y, int k)) {
    memset(&s, 0, sizeof s);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(BufferDIBSection(screen, w, h, 24, nullptr, &s), 1);
    ReleaseDC(nullptr, screen);
    // Rows may be padded, so the row length is computed from the header and not taken as 3 x w.
    stride = BytesPerLine(&s.info->bmiHeader);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int k = 0; k < 3; ++k) at(x, y)[k] = fill(x, y, k);
    GdiFlush();
  }
  ~Section() { DeleteBitmapData(&s); }
  // Rows are stored bottom-up, so y = 0 is the last row in memory: in a 32 x 16 section with 96
  // bytes a row, at(2, 0) is byte 15 x 96 + 6 = 1446. The three bytes there are blue, green and
  // red.
  BYTE* at(int x, int y) {
    return s.pixels + static_cast<size_t>(s.info->bmiHeader.biHeight - 1 - y) * stride + 3 * x;
  }
};

// From one channel to the next the patterns change by 1, 50 and -40 in turn. A pixel of one
// therefore cannot match a pixel of another in all three bytes, even where single bytes agree.
BYTE Background(int, int, int k) { return static_cast<BYTE>(0x10 + k); }
BYTE Blocks(int x, int y, int k) { return static_cast<BYTE>(x * 7 + y * 3 + k * 50 + 1); }
BYTE Picture(int x, int y, int k) { return static_cast<BYTE>(200 - x * 2 - y - k * 40); }

struct SetDeleter {
  void operator()(ParticleMatters* s) const { ptc_DeleteParticleMatters(s); }
};
using SetPtr = std::unique_ptr<ParticleMatters, SetDeleter>;

// 32 x 16 in blocks of 8 x 8 from the top: homes (4 + 8i, 4) and (4 + 8i, 12).
SetPtr BlockSet(unsigned rebirthLimit, unsigned emitPercent) {
  // 32 x 16 / 64 gives 8 blocks and the cap is 8 too, so the emit percentage alone decides which
  // ones leave. Decay is 10 a second from a life of 256, so none die within the few short frames
  // run here.
  return SetPtr(ptc_CreateBltPowder(PTC_LAYOUT_TOP | PTC_EMIT_ALL, rebirthLimit, 0, 0, 32, 16, 8, 4,
                                    0, 256, 10, 300, 0.0, 180, 1.0, 0, emitPercent, 0, 0, 0, 0));
}

// Which pixels of an 8 x 8 box the ellipse fill covers.
bool InEllipse8(int bx, int by) {
  // Found once by drawing a white ellipse with the library's own fill and kept for later calls.
  // The frame tests thus check where ellipses are placed, not the shape of the fill.
  static bool map[8][8];
  static bool made = false;
  if (!made) {
    Section probe(8, 8, Background);
    ColorEllipse(&probe.s, 0, 0, 8, 8, RGB(255, 255, 255), nullptr, 0, 0, 256);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) map[y][x] = probe.at(x, y)[0] == 255;
    made = true;
  }
  return map[by][bx];
}

bool Same(const BYTE* a, const BYTE* b) { return memcmp(a, b, 3) == 0; }

TEST(PowderBlocks, CopiesTheBlocksStillAtHomeOnBothPaths) {
  for (int mmx : {1, 0}) {
    SCOPED_TRACE(mmx ? "MMX" : "GDI");
    SetUsageMMX(mmx);
    for (unsigned limit : {1u, 0u}) {
      SCOPED_TRACE(limit);
      SetPtr set = BlockSet(limit, 100);
      // Set by hand, without a frame: the block copy goes by emitCount, not by life or position.
      set->particles[1].emitCount = 1;  // flown off
      set->particles[6].emitCount = 1;
      Section dest(32, 16, Background), blocks(32, 16, Blocks);
      ptc_BlockBlt(set.get(), &dest.s, &blocks.s);
      // GDI may hold back a batched copy, so it is flushed before the pixels are read directly.
      GdiFlush();
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
          // Four blocks to a row: pixel (10, 9) belongs to block 1 x 4 + 1 = 5. With limit 0 no
          // block at all is copied.
          const int i = (y / 8) * 4 + x / 8;
          const bool copied = limit == 1 && i != 1 && i != 6;
          const BYTE background[3] = {0x10, 0x11, 0x12};
          ASSERT_TRUE(Same(dest.at(x, y), copied ? blocks.at(x, y) : background)) << x << "," << y;
        }
    }
  }
  // The path choice is not part of a set and outlives this test, so it is left at 1 for those that
  // follow.
  SetUsageMMX(1);
}

// One frame with rebirthLimit 1: the blocks not emitted in it are copied, the
// emitted ones show the picture inside an ellipse around their homes.
TEST(PowderFrame, ImageEraseShowsHomeBlocksAndFlownEllipses) {
  // Makes the 50 percent emission repeatable. The test needs both kinds of block, which the two
  // assertions on flown check.
  srand(77);
  SetPtr set = BlockSet(1, 50);
  Section dest(32, 16, Background), blocks(32, 16, Blocks), picture(32, 16, Picture);
  // Moving comes before emitting, so the particles started in this frame are drawn exactly at
  // home. The other order would shift them by 300 x 0.016 = 4.8 pixels and the ellipses would miss
  // their blocks.
  ptc_ImageEraseParticle(16, set.get(), &dest.s, &picture.s, nullptr, &blocks.s);
  int flown = 0;
  for (int i = 0; i < 8; ++i) flown += set->particles[i].life > 0;
  ASSERT_GT(flown, 0);
  ASSERT_LT(flown, 8);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) {
      const Particle& p = set->particles[(y / 8) * 4 + x / 8];
      SCOPED_TRACE(testing::Message() << x << "," << y);
      if (p.life <= 0) {
        ASSERT_TRUE(Same(dest.at(x, y), blocks.at(x, y)));
      } else if (InEllipse8(x % 8, y % 8)) {
        ASSERT_TRUE(Same(dest.at(x, y), picture.at(x, y)));
      } else {
        // Outside the ellipse an emitted block shows the background, which proves that the copy
        // ran after emission and left that block out.
        ASSERT_EQ(dest.at(x, y)[0], 0x10);
      }
    }
  // Without a source the frame still moves, emits and copies, but draws no particle.
  Section bare(32, 16, Background);
  const int alive = set->aliveCount;
  ptc_ImageEraseParticle(16, set.get(), &bare.s, nullptr, nullptr, &blocks.s);
  // Nobody dies in 16 ms, so the live count can only stay or grow as more blocks leave.
  EXPECT_GE(set->aliveCount, alive);
  for (int i = 0; i < 8; ++i) {
    const Particle& p = set->particles[i];
    const int hx = p.homeX, hy = p.homeY;
    // The second frame may have emitted further blocks, so this goes by the current emitCount and
    // not by what the first frame left.
    if (p.emitCount == 0) {
      EXPECT_TRUE(Same(bare.at(hx, hy), blocks.at(hx, hy))) << i;
    } else {
      EXPECT_EQ(bare.at(hx, hy)[0], 0x10) << i;
    }
  }
}

TEST(PowderFrame, ColorEraseDrawsFlownBlocksInTheColour) {
  srand(5);
  SetPtr set = BlockSet(1, 50);
  Section dest(32, 16, Background), blocks(32, 16, Blocks);
  ptc_ColorEraseParticle(16, set.get(), &dest.s, RGB(1, 2, 3), nullptr, &blocks.s);
  // RGB(1, 2, 3) has red 1 and blue 3, and blue is stored first.
  const BYTE colour[3] = {3, 2, 1};
  int flown = 0;
  for (int i = 0; i < 8; ++i) {
    const Particle& p = set->particles[i];
    const BYTE* centre = dest.at(p.homeX, p.homeY);
    if (p.life > 0) {
      ++flown;
      EXPECT_TRUE(Same(centre, colour)) << i;
      // The corner of the 8 x 8 box lies outside the ellipse, so it tells a round fill from a
      // filled square and from a copied block.
      EXPECT_EQ(dest.at(p.homeX - 4, p.homeY - 4)[0], 0x10) << i;  // box corner
    } else {
      EXPECT_TRUE(Same(centre, blocks.at(p.homeX, p.homeY))) << i;
    }
  }
  EXPECT_GT(flown, 0);
  EXPECT_LT(flown, 8);
}

// Whole frames of sets whose particles are far larger than any surface, as
// a hostile host may make them: the ellipse walk takes few steps a frame.
TEST(PowderFrame, HugeParticlesAreBoundedWork) {
  Section dest(64, 48, Background), source(64, 48, Picture), blocks(64, 48, Blocks);
  // Half the side limit gives the largest box at that limit, 1 << 28 doubles to a side that still
  // fits an int, and INT32_MAX doubles to one that does not.
  for (int size : {qx::kEllipseMaxSide / 2, 1 << 28, INT32_MAX}) {
    SCOPED_TRACE(size);
    SetPtr set(ptc_CreatePowder(PTC_EMIT_ALL, 0, 30, 20, 64, size, size, 256, 10, 300, 90.0, 180,
                                1.0, 0, 100, 0, 0, 0, 0));
    ASSERT_NE(set, nullptr);
    const uint64_t before = qx::EllipseWalkSteps();
    for (int frame = 0; frame < 4; ++frame) {
      ptc_ColorEraseParticle(20, set.get(), &dest.s, RGB(1, 2, 3), &source.s, &blocks.s);
      ptc_ImageEraseParticle(20, set.get(), &dest.s, &source.s, nullptr, &blocks.s);
    }
    // 4 frames x 2 calls x 64 particles at 1000 steps each, 512000 in all. The counter is
    // cumulative, so the value from before the frames is taken off.
    EXPECT_LE(qx::EllipseWalkSteps() - before, 4u * 2 * 64 * 1000);
  }
}

}  // namespace
