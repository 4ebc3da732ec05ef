// Uneven scaling ratios, the saturation cut of ReviseHSB, ellipse fills and
// spline sampling. Rates are of destination pixels (for ellipses: of the
// box's pixels, so they compare with memcpy of the box's bytes); memcpy of
// the same bytes is BM_Memcpy24 of copy_bench.cpp in the same run.
#include <vector>

#include "bench/native/bench_surfaces.h"

namespace {

// BilinearBlt from a w x h source to num/den of its size.
void Scale(benchmark::State& state, int num, int den) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const int dw = w * num / den, dh = h * num / den;
  qxbench::Surface src, dst;
  qxbench::MakeSurface(&src, w, h, 24, 1);
  qxbench::MakeSurface(&dst, dw, dh, 24, 2);
  qxbench::Loop(state, static_cast<long long>(dw) * dh,
                [&] { BilinearBlt(&dst, 0, 0, dw, dh, &src, 0, 0, w, h); });
}
void BM_BilinearBlt3to2(benchmark::State& state) { Scale(state, 2, 3); }
BENCHMARK(BM_BilinearBlt3to2) QX_BENCH_SIZES;
void BM_BilinearBlt4to3(benchmark::State& state) { Scale(state, 3, 4); }
BENCHMARK(BM_BilinearBlt4to3) QX_BENCH_SIZES;
void BM_BilinearBlt2to3(benchmark::State& state) { Scale(state, 3, 2); }
BENCHMARK(BM_BilinearBlt2to3) QX_BENCH_SIZES;

// A saturation cut by half; the pixels are put back outside the timing.
void BM_ReviseHSBLower(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  qxbench::Surface s;
  qxbench::MakeSurface(&s, w, h, 24, 3);
  const size_t bytes = static_cast<size_t>(BytesPerLine(&s.info->bmiHeader)) * h;
  const std::vector<BYTE> start(s.pixels, s.pixels + bytes);
  for (auto _ : state) {
    state.PauseTiming();
    memcpy(s.pixels, start.data(), bytes);
    state.ResumeTiming();
    ReviseHSB(&s, 0, 0, w, h, 0.0, -0.5, 0.0, 0);
    benchmark::ClobberMemory();
  }
  qxbench::SetPixelRate(state, static_cast<long long>(w) * h);
}
BENCHMARK(BM_ReviseHSBLower) QX_BENCH_SIZES->Args({64, 64});

// Ellipses of side `side` tiled over a 640 x 480 surface, rated by box pixels.
void Ellipses(benchmark::State& state, bool image) {
  const int side = static_cast<int>(state.range(0));
  qxbench::Surface dst, src;
  qxbench::MakeSurface(&dst, 640, 480, 24, 4);
  qxbench::MakeSurface(&src, 640, 480, 24, 5);
  const int across = 640 / side, down = 480 / side;
  qxbench::Loop(state, static_cast<long long>(across) * down * side * side, [&] {
    for (int y = 0; y < down; ++y)
      for (int x = 0; x < across; ++x) {
        if (image)
          ImageEllipse(&dst, x * side, y * side, side, side, &src, y * side, x * side / 2, nullptr,
                       0, 0, 160);
        else
          ColorEllipse(&dst, x * side, y * side, side, side, 0x3080C0, nullptr, 0, 0, 160);
      }
  });
}
void BM_ColorEllipse(benchmark::State& state) { Ellipses(state, false); }
BENCHMARK(BM_ColorEllipse)->Arg(8)->Arg(16)->Arg(64)->Arg(256)->Arg(480);
void BM_ImageEllipse(benchmark::State& state) { Ellipses(state, true); }
BENCHMARK(BM_ImageEllipse)->Arg(8)->Arg(16)->Arg(64)->Arg(256)->Arg(480);

// CalcSpline at 4,096 points along a spline of n segments (items: points).
void BM_CalcSpline(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SplineCurve c{};
  InitSpline(&c, n);
  for (int i = 0; i <= n; ++i) {
    c.knotX[i] = static_cast<float>(i);
    c.knotY[i] = static_cast<float>((i * 37) % 11);
  }
  BuildSpline(&c);
  float sum = 0;
  for (auto _ : state) {
    for (int k = 0; k < 4096; ++k) sum += CalcSpline(&c, static_cast<float>(k) * n / 4096);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 4096);
  DeleteSpline(&c);
}
BENCHMARK(BM_CalcSpline)->Arg(16)->Arg(1024)->Arg(4096);

}  // namespace
