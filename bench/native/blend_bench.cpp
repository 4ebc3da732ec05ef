// The blends and mask transitions on both paths (third argument: 1 MMX, 0
// plain), beside memcpy of one image's bytes (BM_Memcpy24 in copy_bench.cpp)
// and pixman's closest operations on the same r8g8b8 rows: OVER through a
// solid weight for the constant blends, ADD of a solid colour for the
// brightness offset, OVER through a component-alpha mask for the masks.
#include <pixman.h>

#include "bench/native/bench_surfaces.h"

namespace {

#define QX_BLEND_PATHS \
  ->Args({640, 480, 1})->Args({640, 480, 0})->Args({1920, 1080, 1})->Args({1920, 1080, 0})

struct Images {
  int w, h;
  qxbench::Surface dst, a, b, mask;
  Images(benchmark::State& state, int maskBits = 24)
      : w(static_cast<int>(state.range(0))), h(static_cast<int>(state.range(1))) {
    qxbench::MakeSurface(&dst, w, h, 24, 1);
    qxbench::MakeSurface(&a, w, h, 24, 2);
    qxbench::MakeSurface(&b, w, h, 24, 3);
    qxbench::MakeSurface(&mask, w, h, maskBits, 4);
  }
  ~Images() { SetUsageMMX(1); }
  long long Pixels() const { return static_cast<long long>(w) * h; }
};

void BM_AlphaBlendBlt(benchmark::State& state) {
  Images im(state);
  state.SetLabel(qxbench::UsePath(static_cast<int>(state.range(2))));
  qxbench::Loop(state, im.Pixels(),
                [&] { AlphaBlendBlt(&im.dst, 0, 0, im.w, im.h, &im.a, 0, 0, &im.b, 0, 0, 100); });
}
BENCHMARK(BM_AlphaBlendBlt) QX_BLEND_PATHS;

void BM_FillAlpha(benchmark::State& state) {
  Images im(state);
  state.SetLabel(qxbench::UsePath(static_cast<int>(state.range(2))));
  qxbench::Loop(state, im.Pixels(),
                [&] { FillAlpha(&im.dst, 0, 0, im.w, im.h, RGB(200, 40, 90), 100); });
}
BENCHMARK(BM_FillAlpha) QX_BLEND_PATHS;

void BM_AddColorValue(benchmark::State& state) {
  Images im(state);
  state.SetLabel("plain");  // one loop only
  qxbench::Loop(state, im.Pixels(), [&] { AddColorValue(&im.dst, 0, 0, 3 * im.w, im.h, 1); });
}
BENCHMARK(BM_AddColorValue) QX_BENCH_SIZES;

void BM_MaskAlphaBlt(benchmark::State& state) {
  Images im(state);
  state.SetLabel(qxbench::UsePath(static_cast<int>(state.range(2))));
  qxbench::Loop(state, im.Pixels(), [&] {
    MaskAlphaBlt2(&im.dst, 0, 0, im.w, im.h, &im.a, 0, 0, &im.mask, 0, 0, 200);
  });
}
BENCHMARK(BM_MaskAlphaBlt) QX_BLEND_PATHS;

void BM_MaskAlphaBlt8BitMask(benchmark::State& state) {
  Images im(state, 8);
  state.SetLabel("plain");  // an 8-bit mask always takes the plain loop
  qxbench::Loop(state, im.Pixels(),
                [&] { MaskAlphaBlt(&im.dst, 0, 0, im.w, im.h, &im.a, 0, 0, &im.mask, 0, 0); });
}
BENCHMARK(BM_MaskAlphaBlt8BitMask) QX_BENCH_SIZES;

void BM_MaskTimeAlphaBlt(benchmark::State& state) {
  Images im(state);
  state.SetLabel(qxbench::UsePath(static_cast<int>(state.range(2))));
  qxbench::Loop(state, im.Pixels(), [&] {
    MaskTimeAlphaBlt(&im.dst, 0, 0, im.w, im.h, &im.a, 0, 0, &im.b, 0, 0, &im.mask, 0, 0, 300);
  });
}
BENCHMARK(BM_MaskTimeAlphaBlt) QX_BLEND_PATHS;

void BM_MaskTimeAlphaBltEnd(benchmark::State& state) {
  Images im(state);
  state.SetLabel(qxbench::UsePath(static_cast<int>(state.range(2))));
  qxbench::Loop(state, im.Pixels(), [&] {
    MaskTimeAlphaBlt(&im.dst, 0, 0, im.w, im.h, &im.a, 0, 0, &im.b, 0, 0, &im.mask, 0, 0, 511);
  });
}
BENCHMARK(BM_MaskTimeAlphaBltEnd) QX_BLEND_PATHS;

// pixman: source OVER destination through a solid weight of 100/256.
void BM_PixmanOverSolidMask(benchmark::State& state) {
  Images im(state);
  pixman_image_t* dst = qxbench::Wrap(im.dst, PIXMAN_r8g8b8);
  pixman_image_t* src = qxbench::Wrap(im.a, PIXMAN_r8g8b8);
  const pixman_color_t weight = {0, 0, 0, 100 * 257};
  pixman_image_t* mask = pixman_image_create_solid_fill(&weight);
  qxbench::Loop(state, im.Pixels(), [&] {
    pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, 0, 0, im.w, im.h);
  });
  pixman_image_unref(mask);
  pixman_image_unref(src);
  pixman_image_unref(dst);
}
BENCHMARK(BM_PixmanOverSolidMask) QX_BENCH_SIZES;

// pixman: a translucent solid colour OVER the destination (the tint).
void BM_PixmanOverSolidColour(benchmark::State& state) {
  Images im(state);
  pixman_image_t* dst = qxbench::Wrap(im.dst, PIXMAN_r8g8b8);
  const pixman_color_t colour = {90 * 100, 40 * 100, 200 * 100, 100 * 257};  // premultiplied
  pixman_image_t* src = pixman_image_create_solid_fill(&colour);
  qxbench::Loop(state, im.Pixels(), [&] {
    pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, im.w, im.h);
  });
  pixman_image_unref(src);
  pixman_image_unref(dst);
}
BENCHMARK(BM_PixmanOverSolidColour) QX_BENCH_SIZES;

// pixman: saturating ADD of a solid colour (the brightness offset).
void BM_PixmanAddSolid(benchmark::State& state) {
  Images im(state);
  pixman_image_t* dst = qxbench::Wrap(im.dst, PIXMAN_r8g8b8);
  const pixman_color_t colour = {257, 257, 257, 0xFFFF};
  pixman_image_t* src = pixman_image_create_solid_fill(&colour);
  qxbench::Loop(state, im.Pixels(), [&] {
    pixman_image_composite32(PIXMAN_OP_ADD, src, nullptr, dst, 0, 0, 0, 0, 0, 0, im.w, im.h);
  });
  pixman_image_unref(src);
  pixman_image_unref(dst);
}
BENCHMARK(BM_PixmanAddSolid) QX_BENCH_SIZES;

// pixman: source OVER destination through a per-channel (component-alpha)
// 24-bit mask, the nearest thing to the 24-bit mask blends.
void BM_PixmanOverComponentMask(benchmark::State& state) {
  Images im(state);
  pixman_image_t* dst = qxbench::Wrap(im.dst, PIXMAN_r8g8b8);
  pixman_image_t* src = qxbench::Wrap(im.a, PIXMAN_r8g8b8);
  pixman_image_t* mask = qxbench::Wrap(im.mask, PIXMAN_r8g8b8);
  pixman_image_set_component_alpha(mask, 1);
  qxbench::Loop(state, im.Pixels(), [&] {
    pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, 0, 0, im.w, im.h);
  });
  pixman_image_unref(mask);
  pixman_image_unref(src);
  pixman_image_unref(dst);
}
BENCHMARK(BM_PixmanOverComponentMask) QX_BENCH_SIZES;

// pixman: source OVER destination through an a8 mask (the 8-bit mask case).
void BM_PixmanOverA8Mask(benchmark::State& state) {
  Images im(state, 8);
  pixman_image_t* dst = qxbench::Wrap(im.dst, PIXMAN_r8g8b8);
  pixman_image_t* src = qxbench::Wrap(im.a, PIXMAN_r8g8b8);
  pixman_image_t* mask = qxbench::Wrap(im.mask, PIXMAN_a8);
  qxbench::Loop(state, im.Pixels(), [&] {
    pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, 0, 0, im.w, im.h);
  });
  pixman_image_unref(mask);
  pixman_image_unref(src);
  pixman_image_unref(dst);
}
BENCHMARK(BM_PixmanOverA8Mask) QX_BENCH_SIZES;

}  // namespace
