#!/usr/bin/env bash
# Builds the DLL and runs the demo host under Wine; the contact sheets land
# in build/win32/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$(nproc)" --target qx_utility qx_demo
out=build/win32/demo
mkdir -p "$out"
cp build/win32/qx_utility.dll "$out/"
cd "$out"
../../../tools/wine/run.sh .. ../qx_demo.exe | sed "s|^wrote |wrote $(pwd)/|"
