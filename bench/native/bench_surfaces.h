// Surfaces and the MMX switch for the native benchmarks.
#pragma once
#include <stdlib.h>
#include <string.h>

#include <memory>

#include <benchmark/benchmark.h>
#include <pixman.h>

#include "blit/row_loops.h"
#include "blit/row_tables.h"
#include "frame/cpu_dispatch.h"
#include "frame/mmx_switch.h"
#include "frame/process_attach.h"
#include "qx_utility.h"
#include "tests/support/surface_fixture.h"

namespace qxbench {

// The process-attach step the benchmark program has not got of its own: the
// MMX flag, and the table of row loops that QX_CPU names (tools/bench.sh runs
// the program once per table). The run's context names the table that was
// made current, which tools/bench_table.py prints.
inline const bool kAttached =
    (qx::OnProcessAttach(),
     benchmark::AddCustomContext("row_table", qx::InfoOf(qx::CurrentRowTable()).name), true);

// The two sizes every blitter is measured at.
#define QX_BENCH_SIZES ->Args({640, 480})->Args({1920, 1080})

// A benchmark surface: the test fixture's record (no guards, plain heap rows),
// usable wherever a DibSurface is; it releases its blocks itself.
struct Surface : DibSurface {
  Surface() : DibSurface{} {}
  std::unique_ptr<qxtest::TestSurface> owner;
};

// Fills a surface with seeded bytes (the colour table from its first pixels).
inline void MakeSurface(Surface* s, int width, int height, int bitCount, unsigned seed) {
  qxtest::SurfaceLayout layout;
  layout.width = width;
  layout.height = height;
  layout.bitCount = bitCount;
  layout.paletteColors = bitCount == 8 ? 256 : 0;
  s->owner = std::make_unique<qxtest::TestSurface>(layout);
  unsigned v = seed;
  BYTE* pixels = s->owner->Bytes();
  for (size_t i = 0; i < s->owner->Size(); ++i)
    pixels[i] = static_cast<BYTE>((v = v * 1103515245u + 12345u) >> 16);
  for (int i = 0; i < s->owner->Colors(); ++i) memcpy(&s->owner->Color(i), &pixels[4 * i], 4);
  *static_cast<DibSurface*>(s) = *s->owner->get();
}

// Reports megapixels per second for `pixels` pixels per iteration.
inline void SetPixelRate(benchmark::State& state, long long pixels) {
  state.counters["Mpx/s"] = benchmark::Counter(static_cast<double>(pixels) * 1e-6,
                                               benchmark::Counter::kIsIterationInvariantRate);
}

// Selects the MMX loops (path 1) or the plain loops (path 0) for the run.
// The benchmark program has no process-attach step of its own, so the
// processor's MMX flag is recorded here.
inline const char* UsePath(int mmx) {
  qx::OnProcessAttach();
  SetUsageMMX(mmx);
  return mmx ? "mmx" : "plain";
}

// The timed loop of every benchmark: `call` once per iteration, the memory
// clobbered after it, and the rate reported for `pixels` pixels a call.
template <class Call>
void Loop(benchmark::State& state, long long pixels, Call call) {
  for (auto _ : state) {
    call();
    benchmark::ClobberMemory();
  }
  SetPixelRate(state, pixels);
}

// A pixman view of a surface's pixel rows (no copy).
inline pixman_image_t* Wrap(DibSurface& s, pixman_format_code_t format) {
  const BITMAPINFOHEADER& h = s.info->bmiHeader;
  return pixman_image_create_bits(format, h.biWidth, h.biHeight,
                                  reinterpret_cast<uint32_t*>(s.pixels), BytesPerLine(&h));
}

}  // namespace qxbench
