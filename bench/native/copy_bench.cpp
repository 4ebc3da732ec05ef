// The copy family: memcpy of the same bytes (the memory limit), CopyRows (the
// MMX rows behind FastBlt) and pixman's SRC composite of r8g8b8 images.
#include <pixman.h>

#include "bench/native/bench_surfaces.h"
#include "blit/copy_rows.h"

namespace {

// Each benchmark reads width and height from the state's two ranges, builds two 24-bit surfaces of
// that size from different seeds, and times one whole-image copy from b to a. All three pass w * h
// as the pixel count, so their rates compare directly.
void BM_Memcpy24(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  qxbench::Surface a, b;
  qxbench::MakeSurface(&a, w, h, 24, 1);
  qxbench::MakeSurface(&b, w, h, 24, 2);
  // Whole rows are copied, stride included: 640 x 480 gives 1920 * 480 = 921600 bytes. The cast
  // makes the product a size_t, not an int.
  const size_t bytes = static_cast<size_t>(BytesPerLine(&a.info->bmiHeader)) * h;
  qxbench::Loop(state, static_cast<long long>(w) * h, [&] { memcpy(a.pixels, b.pixels, bytes); });
}
BENCHMARK(BM_Memcpy24) QX_BENCH_SIZES;

void BM_CopyRows(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  qxbench::Surface a, b;
  qxbench::MakeSurface(&a, w, h, 24, 1);
  qxbench::MakeSurface(&b, w, h, 24, 2);
  // One stride serves both surfaces because they share width and depth.
  const int stride = BytesPerLine(&a.info->bmiHeader);
  qxbench::Loop(state, static_cast<long long>(w) * h,
                [&] { qx::CopyRows(a.pixels, b.pixels, w, h, stride, stride); });
}
BENCHMARK(BM_CopyRows) QX_BENCH_SIZES;

void BM_PixmanSrc24(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  qxbench::Surface a, b;
  qxbench::MakeSurface(&a, w, h, 24, 1);
  qxbench::MakeSurface(&b, w, h, 24, 2);
  pixman_image_t* dst = qxbench::Wrap(a, PIXMAN_r8g8b8);
  pixman_image_t* src = qxbench::Wrap(b, PIXMAN_r8g8b8);
  qxbench::Loop(state, static_cast<long long>(w) * h, [&] {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, w, h);
  });
  // Unreferenced by hand before a and b are destroyed at return.
  pixman_image_unref(dst);
  pixman_image_unref(src);
}
BENCHMARK(BM_PixmanSrc24) QX_BENCH_SIZES;

}  // namespace
