// Glyph painting: a surface-sized 65-level coverage map painted in one colour
// by PaintGlyph (the loop behind OutlineBlt), beside pixman's OVER of a
// solid colour through an a8 mask (memcpy of the same bytes is BM_Memcpy24).
#include <pixman.h>

#include <vector>

#include "bench/native/bench_surfaces.h"
#include "draw/glyph_paint.h"

namespace {

// Coverage levels 0..64 with about a third of the pixels blank, as in text.
std::vector<uint8_t> Coverage(int w, int h, int top) {
  std::vector<uint8_t> out(static_cast<size_t>((w + 3) & ~3) * h);
  unsigned v = 7;
  for (uint8_t& b : out) {
    v = v * 1103515245u + 12345u;
    const unsigned r = (v >> 16) % 3;
    b = static_cast<uint8_t>(r == 0 ? 0 : r == 1 ? top : (v >> 8) % (top + 1));
  }
  return out;
}

void BM_PaintGlyphGray8(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  qxbench::Surface a;
  qxbench::MakeSurface(&a, w, h, 24, 1);
  qx::SurfaceView view;
  qx::ViewSurface(&a, &view);
  const std::vector<uint8_t> levels = Coverage(w, h, 64);
  const qx::GlyphImage glyph = {levels.data(), levels.size(), qx::kGlyphGray8,
                                static_cast<uint32_t>(w), static_cast<uint32_t>(h)};
  qxbench::Loop(state, static_cast<long long>(w) * h,
                [&] { qx::PaintGlyph(view, 0, 0, glyph, RGB(250, 240, 10)); });
}
BENCHMARK(BM_PaintGlyphGray8) QX_BENCH_SIZES;

void BM_PixmanOverA8(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  qxbench::Surface a;
  qxbench::MakeSurface(&a, w, h, 24, 1);
  std::vector<uint8_t> levels = Coverage(w, h, 255);
  pixman_image_t* dst = qxbench::Wrap(a, PIXMAN_r8g8b8);
  pixman_image_t* mask = pixman_image_create_bits(
      PIXMAN_a8, w, h, reinterpret_cast<uint32_t*>(levels.data()), (w + 3) & ~3);
  const pixman_color_t colour = {0xFAFA, 0xF0F0, 0x0A0A, 0xFFFF};
  pixman_image_t* solid = pixman_image_create_solid_fill(&colour);
  qxbench::Loop(state, static_cast<long long>(w) * h, [&] {
    pixman_image_composite32(PIXMAN_OP_OVER, solid, mask, dst, 0, 0, 0, 0, 0, 0, w, h);
  });
  pixman_image_unref(solid);
  pixman_image_unref(mask);
  pixman_image_unref(dst);
}
BENCHMARK(BM_PixmanOverA8) QX_BENCH_SIZES;

}  // namespace
