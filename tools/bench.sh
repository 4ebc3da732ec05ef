#!/usr/bin/env bash
# Prints the speed tables: the native benchmarks (Google Benchmark, Release,
# beside memcpy and pixman), then the DLL's exports timed under Wine (beside
# memcpy and GDI). Extra arguments go to the native benchmark program, e.g.
#   tools/bench.sh --benchmark_filter='Mask|Memcpy'
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset bench >/dev/null
cmake --build --preset bench -j 8 --target qx_bench >/dev/null
build/bench/bench/qx_bench "$@"
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j 8 --target qx_utility qx_timing >/dev/null
tools/wine/run.sh build/win32 build/win32/qx_timing.exe
