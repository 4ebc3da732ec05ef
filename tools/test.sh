#!/usr/bin/env bash
# Runs every test: the portable core natively under ASan and UBSan, the fuzz
# targets briefly, then the DLL's tests under Wine (one Xvfb display and
# wineserver for the whole run), which also replay the seeds and the corpora
# the fuzz run grew through the i686 build (fuzz/*_replay); then the Windows
# tests again with Wine reporting Windows 98 (the 95 family) and Windows XP,
# each in a prefix of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
# Sources in the repository's format, scripts clean under shellcheck.
tools/style.sh
jobs=$(nproc)
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
ctest --preset native -j "$jobs"
# Fuzz the parsers and the clipper for a few seconds each.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target qx_fuzzers
ctest --preset fuzz -j "$jobs"
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs"
ctest --preset win32 -j "$jobs"
ctest --preset win32-win98 -j "$jobs"
ctest --preset win32-winxp -j "$jobs"
