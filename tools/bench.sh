#!/usr/bin/env bash
# The speed table: native benchmarks (optimised core beside memcpy and pixman)
# and the Wine timing host (the DLL's exports beside memcpy and GDI), each
# once for every table of row loops this processor runs (QX_CPU). Every row
# runs QX_BENCH_ROUNDS times (3 or more, default 3) and reports the median
# and the spread, beside memcpy timed in the same rounds.
# Extra arguments go to the native benchmark program (e.g. --benchmark_filter=Alpha).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset bench >/dev/null
cmake --build --preset bench -j 4 --target qx_bench
# The tables this processor and system run, from the library's list.
tables=$(build/bench/bench/qx_bench --tables | tr '\n' ' ')
tables=${tables% }
rm -f build/bench/bench-*.json
files=()
rounds=${QX_BENCH_ROUNDS:-3}
[ "$rounds" -ge 3 ] 2>/dev/null || rounds=3
export QX_BENCH_ROUNDS=$rounds
for table in $tables; do
  # Repetitions interleaved at random, so memcpy is timed throughout the run.
  QX_CPU=$table build/bench/bench/qx_bench --benchmark_min_time=0.2 \
    --benchmark_repetitions="$rounds" --benchmark_enable_random_interleaving=true \
    --benchmark_format=json "$@" >"build/bench/bench-$table.json"
  files+=("build/bench/bench-$table.json")
done
echo "== native core (x86-64), megapixels per second, tables: $tables, $rounds rounds"
python3 tools/bench_table.py "${files[@]}"
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j 4 --target qx_timing
echo
echo "== qx_utility.dll under Wine (i686), megapixels per second, one run per table, $rounds rounds"
QX_TABLES="$tables" tools/wine/run.sh build/win32 build/win32/qx_timing.exe
