// Key-mask wipes, colour keys, area-weighted scaling and HSB revision (plain
// loops only), each beside the pixman operation a host would use instead:
//   mask wipes    OVER of an r8g8b8 source through an a8 mask
//   colour keys   OVER of an a8r8g8b8 source whose keyed pixels have alpha 0
//                 (with a solid 50% mask for the blended form)
//   scaling       a 2:1 reduction with a box separable-convolution filter,
//                 and with the bilinear filter
//   HSB           the HSL_HUE blend of a solid colour (a tint)
// memcpy of the same bytes is BM_Memcpy24 of copy_bench.cpp in the same run.
#include <pixman.h>

#include <vector>

#include "bench/native/bench_surfaces.h"

namespace {

struct Pair {
  qxbench::Surface dst, src, mask;
  int w, h, stride;
  Pair(int width, int height) : w(width), h(height) {
    qxbench::MakeSurface(&dst, w, h, 24, 1);
    qxbench::MakeSurface(&src, w, h, 24, 2);
    qxbench::MakeSurface(&mask, w, h, 8, 3);
    stride = BytesPerLine(&dst.info->bmiHeader);
    // A diagonal gradient, as a wipe's mask usually is.
    const int maskStride = BytesPerLine(&mask.info->bmiHeader);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        mask.pixels[y * maskStride + x] = static_cast<BYTE>((x + y) * 255 / (w + h));
    // A sprite-like source: black runs of 16 pixels in every 64.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if ((x + 7 * y) % 64 < 16) memset(src.pixels + y * stride + 3 * x, 0, 3);
  }
};

// `fresh`: put the destination back before every call (outside the timing),
// for operations whose cost changes as they revisit their own output.
template <class Call>
void Run(benchmark::State& state, Call call, bool fresh = false) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  Pair p(w, h);
  const std::vector<BYTE> original(p.dst.pixels, p.dst.pixels + static_cast<size_t>(p.stride) * h);
  qxbench::Loop(state, static_cast<long long>(w) * h, [&] {
    if (fresh) {
      state.PauseTiming();
      memcpy(p.dst.pixels, original.data(), original.size());
      state.ResumeTiming();
    }
    call(p);
  });
}

void BM_MaskKeyBlt(benchmark::State& state) {
  Run(state, [](Pair& p) { MaskKeyBlt(&p.dst, 0, 0, p.w, p.h, &p.src, 0, 0, &p.mask, 0, 0, 128); });
}
BENCHMARK(BM_MaskKeyBlt) QX_BENCH_SIZES;

void BM_MaskKeyBlt2Level128(benchmark::State& state) {
  Run(state,
      [](Pair& p) { MaskKeyBlt2(&p.dst, 0, 0, p.w, p.h, &p.src, 0, 0, &p.mask, 0, 0, 128, 128); });
}
BENCHMARK(BM_MaskKeyBlt2Level128) QX_BENCH_SIZES;

void BM_MaskTimeKeyBlt(benchmark::State& state) {
  Run(state,
      [](Pair& p) { MaskTimeKeyBlt(&p.dst, 0, 0, p.w, p.h, &p.src, 0, 0, &p.mask, 0, 0, 128); });
}
BENCHMARK(BM_MaskTimeKeyBlt) QX_BENCH_SIZES;

void BM_PixmanOverA8Mask(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  Pair p(w, h);
  pixman_image_t* dst = qxbench::Wrap(p.dst, PIXMAN_r8g8b8);
  pixman_image_t* src = qxbench::Wrap(p.src, PIXMAN_r8g8b8);
  pixman_image_t* mask = qxbench::Wrap(p.mask, PIXMAN_a8);
  qxbench::Loop(state, static_cast<long long>(w) * h, [&] {
    pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, 0, 0, w, h);
  });
  pixman_image_unref(dst);
  pixman_image_unref(src);
  pixman_image_unref(mask);
}
BENCHMARK(BM_PixmanOverA8Mask) QX_BENCH_SIZES;

void BM_ColorKeyBlt(benchmark::State& state) {
  Run(state, [](Pair& p) { ColorKeyBlt(&p.dst, 0, 0, p.w, p.h, &p.src, 0, 0); });
}
BENCHMARK(BM_ColorKeyBlt) QX_BENCH_SIZES;

void BM_ColorKeyBlt2Alpha128(benchmark::State& state) {
  Run(state, [](Pair& p) { ColorKeyBlt2(&p.dst, 0, 0, p.w, p.h, &p.src, 0, 0, 128); });
}
BENCHMARK(BM_ColorKeyBlt2Alpha128) QX_BENCH_SIZES;

void BM_ColorKeyBlt8BitSource(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  Pair p(w, h);
  qxbench::Loop(state, static_cast<long long>(w) * h, [&] {
    ColorKeyBlt(&p.dst, 0, 0, w, h, &p.mask, 0, 0);  // the 8-bit mask as a palette image
  });
}
BENCHMARK(BM_ColorKeyBlt8BitSource) QX_BENCH_SIZES;

// The keyed source as a8r8g8b8 with alpha 0 on black, composited OVER.
void PixmanKeyed(benchmark::State& state, bool half) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  Pair p(w, h);
  std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const BYTE* s = p.src.pixels + y * p.stride + 3 * x;
      const uint32_t rgb = s[0] | s[1] << 8 | s[2] << 16;
      argb[static_cast<size_t>(y) * w + x] = rgb == 0 ? 0 : (0xFF000000u | rgb);
    }
  pixman_image_t* dst = qxbench::Wrap(p.dst, PIXMAN_r8g8b8);
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, argb.data(), 4 * w);
  const pixman_color_t fifty = {0, 0, 0, 0x8000};
  pixman_image_t* mask = half ? pixman_image_create_solid_fill(&fifty) : nullptr;
  qxbench::Loop(state, static_cast<long long>(w) * h, [&] {
    pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, 0, 0, w, h);
  });
  pixman_image_unref(dst);
  pixman_image_unref(src);
  if (mask) pixman_image_unref(mask);
}
void BM_PixmanOverKeyed(benchmark::State& state) { PixmanKeyed(state, false); }
BENCHMARK(BM_PixmanOverKeyed) QX_BENCH_SIZES;
void BM_PixmanOverKeyedHalf(benchmark::State& state) { PixmanKeyed(state, true); }
BENCHMARK(BM_PixmanOverKeyedHalf) QX_BENCH_SIZES;

// Scaling: a source twice the size in each direction into the benchmark size.
struct Halving {
  qxbench::Surface dst, src;
  int w, h;
  Halving(int width, int height) : w(width), h(height) {
    qxbench::MakeSurface(&dst, w, h, 24, 1);
    qxbench::MakeSurface(&src, 2 * w, 2 * h, 24, 2);
  }
};

void BM_BilinearBltHalve(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  Halving s(w, h);
  qxbench::Loop(state, static_cast<long long>(w) * h,
                [&] { BilinearBlt(&s.dst, 0, 0, w, h, &s.src, 0, 0, 2 * w, 2 * h); });
}
BENCHMARK(BM_BilinearBltHalve) QX_BENCH_SIZES;

void BM_BilinearBltDouble(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  Halving s(w / 2, h / 2);
  qxbench::Surface big;
  qxbench::MakeSurface(&big, w, h, 24, 5);
  qxbench::Loop(state, static_cast<long long>(w) * h,
                [&] { BilinearBlt(&big, 0, 0, w, h, &s.dst, 0, 0, w / 2, h / 2); });
}
BENCHMARK(BM_BilinearBltDouble) QX_BENCH_SIZES;

void PixmanHalve(benchmark::State& state, bool box) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  Halving s(w, h);
  pixman_image_t* dst = qxbench::Wrap(s.dst, PIXMAN_r8g8b8);
  pixman_image_t* src = qxbench::Wrap(s.src, PIXMAN_r8g8b8);
  pixman_transform_t scale;
  pixman_transform_init_scale(&scale, pixman_double_to_fixed(2.0), pixman_double_to_fixed(2.0));
  pixman_image_set_transform(src, &scale);
  int n = 0;
  pixman_fixed_t* params = nullptr;
  if (box) {
    params = pixman_filter_create_separable_convolution(
        &n, pixman_double_to_fixed(2.0), pixman_double_to_fixed(2.0), PIXMAN_KERNEL_IMPULSE,
        PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 1, 1);
    pixman_image_set_filter(src, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, n);
  } else {
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  }
  qxbench::Loop(state, static_cast<long long>(w) * h, [&] {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, w, h);
  });
  free(params);
  pixman_image_unref(dst);
  pixman_image_unref(src);
}
void BM_PixmanHalveBox(benchmark::State& state) { PixmanHalve(state, true); }
BENCHMARK(BM_PixmanHalveBox) QX_BENCH_SIZES;
void BM_PixmanHalveBilinear(benchmark::State& state) { PixmanHalve(state, false); }
BENCHMARK(BM_PixmanHalveBilinear) QX_BENCH_SIZES;

void BM_ReviseHSBTurn(benchmark::State& state) {
  Run(
      state, [](Pair& p) { ReviseHSB(&p.dst, 0, 0, p.w, p.h, 0.25, 0.3, 0.0, 0); }, true);
}
BENCHMARK(BM_ReviseHSBTurn) QX_BENCH_SIZES;

void BM_ReviseHSBTint(benchmark::State& state) {
  Run(
      state, [](Pair& p) { ReviseHSB(&p.dst, 0, 0, p.w, p.h, 0.6, 0.0, 0.0, 1); }, true);
}
BENCHMARK(BM_ReviseHSBTint) QX_BENCH_SIZES;

void BM_PixmanHslHue(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  Pair p(w, h);
  pixman_image_t* dst = qxbench::Wrap(p.dst, PIXMAN_r8g8b8);
  const pixman_color_t blue = {0x2000, 0x4000, 0xFFFF, 0xFFFF};
  pixman_image_t* tint = pixman_image_create_solid_fill(&blue);
  qxbench::Loop(state, static_cast<long long>(w) * h, [&] {
    pixman_image_composite32(PIXMAN_OP_HSL_HUE, tint, nullptr, dst, 0, 0, 0, 0, 0, 0, w, h);
  });
  pixman_image_unref(dst);
  pixman_image_unref(tint);
}
BENCHMARK(BM_PixmanHslHue) QX_BENCH_SIZES;

}  // namespace
