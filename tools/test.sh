#!/usr/bin/env bash
# Runs every test: the portable core natively under ASan and UBSan, then the
# DLL's tests under Wine (one Xvfb display and wineserver for the whole run).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
jobs=$(nproc)
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
ctest --preset native -j "$jobs"
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs"
ctest --preset win32 -j "$jobs"
