// The copy family: memcpy of the same bytes (the memory limit), CopyRows (the
// MMX rows behind FastBlt) and pixman's SRC composite of r8g8b8 images.
#include <pixman.h>

#include "bench/native/bench_surfaces.h"
#include "blit/copy_rows.h"

namespace {

void BM_Memcpy24(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  DibSurface a, b;
  qxbench::MakeSurface(&a, w, h, 24, 1);
  qxbench::MakeSurface(&b, w, h, 24, 2);
  const size_t bytes = static_cast<size_t>(BytesPerLine(&a.info->bmiHeader)) * h;
  for (auto _ : state) {
    memcpy(a.pixels, b.pixels, bytes);
    benchmark::ClobberMemory();
  }
  qxbench::SetPixelRate(state, static_cast<long long>(w) * h);
  DeleteBitmapData(&a);
  DeleteBitmapData(&b);
}
BENCHMARK(BM_Memcpy24) QX_BENCH_SIZES;

void BM_CopyRows(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  DibSurface a, b;
  qxbench::MakeSurface(&a, w, h, 24, 1);
  qxbench::MakeSurface(&b, w, h, 24, 2);
  const int stride = BytesPerLine(&a.info->bmiHeader);
  for (auto _ : state) {
    qx::CopyRows(a.pixels, b.pixels, w, h, stride, stride);
    benchmark::ClobberMemory();
  }
  qxbench::SetPixelRate(state, static_cast<long long>(w) * h);
  DeleteBitmapData(&a);
  DeleteBitmapData(&b);
}
BENCHMARK(BM_CopyRows) QX_BENCH_SIZES;

void BM_PixmanSrc24(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  DibSurface a, b;
  qxbench::MakeSurface(&a, w, h, 24, 1);
  qxbench::MakeSurface(&b, w, h, 24, 2);
  const int stride = BytesPerLine(&a.info->bmiHeader);
  pixman_image_t* dst =
      pixman_image_create_bits(PIXMAN_r8g8b8, w, h, reinterpret_cast<uint32_t*>(a.pixels), stride);
  pixman_image_t* src =
      pixman_image_create_bits(PIXMAN_r8g8b8, w, h, reinterpret_cast<uint32_t*>(b.pixels), stride);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, w, h);
    benchmark::ClobberMemory();
  }
  qxbench::SetPixelRate(state, static_cast<long long>(w) * h);
  pixman_image_unref(dst);
  pixman_image_unref(src);
  DeleteBitmapData(&a);
  DeleteBitmapData(&b);
}
BENCHMARK(BM_PixmanSrc24) QX_BENCH_SIZES;

}  // namespace
