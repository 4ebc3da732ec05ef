#!/usr/bin/env bash
# The speed table: native benchmarks (optimised core beside memcpy and pixman)
# and the Wine timing host (the DLL's exports beside memcpy and GDI).
# Extra arguments go to the native benchmark program (e.g. --benchmark_filter=Alpha).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" --target qx_bench
build/bench/bench/qx_bench --benchmark_min_time=0.2 --benchmark_format=json "$@" >build/bench/bench.json
echo "== native core (x86-64), megapixels per second"
python3 tools/bench_table.py build/bench/bench.json
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$(nproc)" --target qx_timing
echo
echo "== qx_utility.dll under Wine (i686), megapixels per second"
tools/wine/run.sh build/win32 build/win32/qx_timing.exe
