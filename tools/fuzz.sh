#!/usr/bin/env bash
# fuzz.sh [SECONDS] [WORKERS] [TARGET...]
# A deep run of every fuzz target (or the ones named): SECONDS each (default
# 300) on WORKERS processes (default: all cores), growing the corpora in
# build/fuzz/deep-<target> from the committed seeds. Prints a summary of
# executions, coverage and faults per target, then replays the grown corpora
# through the DLL's own i686 build under Wine when that build exists.
# Faults are written to build/fuzz/deep-<target>-faults/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
workers=${2:-$(nproc)}
shift $(( $# < 2 ? $# : 2 ))
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$workers" --target qx_fuzzers >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
summary=()
status=0
for target in "${targets[@]}"; do
  corpus=build/fuzz/deep-$target
  faults=build/fuzz/deep-$target-faults
  log=build/fuzz/deep-$target.log
  mkdir -p "$corpus" "$faults"
  seeds=()
  [ -d "fuzz/seeds/$target" ] && seeds=("fuzz/seeds/$target")
  echo "== $target: ${seconds}s on $workers workers"
  rc=0
  build/fuzz/fuzz/"$target" -fork="$workers" -max_total_time="$seconds" -rss_limit_mb=2048 \
    -artifact_prefix="$faults/" "$corpus" "${seeds[@]}" >"$log" 2>&1 || rc=$?
  last=$(grep -E '^#[0-9]+: cov:' "$log" | tail -1 || true)
  execs=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")
  cov=$(sed -E 's/.* cov: ([0-9]+) ft: ([0-9]+) corp: ([0-9]+).*/cov \1, features \2, corpus \3/' <<<"$last")
  found=$(find "$faults" -type f | wc -l)
  [ "$rc" -ne 0 ] || [ "$found" -ne 0 ] && status=1
  summary+=("$(printf '%-20s %12s execs  %s  faults %s' "$target" "${execs:-?}" "${cov:-?}" "$found")")
done
echo
printf '%s\n' "${summary[@]}"
if [ -d build/win32/fuzz ]; then
  echo
  echo "== replaying the corpora on the i686 build under Wine"
  for target in "${targets[@]}"; do
    runner=build/win32/fuzz/${target}_replay.exe
    [ -f "$runner" ] || continue
    out=$(tools/wine/run.sh build/win32 "$runner" "$PWD/fuzz/seeds/$target" \
      "$PWD/build/fuzz/deep-$target" 2>"build/fuzz/deep-$target-wine.log") || status=1
    echo "$target: $(tail -1 <<<"$out")"
  done
fi
exit $status
