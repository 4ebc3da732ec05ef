#!/usr/bin/env bash
# Builds the release DLL and makes the release archive
# build/win32/qx_utility-<version>-win32.zip: the install layout (bin, include,
# lib with both import libraries and the CMake package, share/doc).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$(nproc)" --target qx_utility qx_utility_msvc_lib
cd build/win32
cpack -G ZIP -B "$PWD" >/dev/null
ls "$PWD"/qx_utility-*-win32.zip
