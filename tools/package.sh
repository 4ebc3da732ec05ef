#!/usr/bin/env bash
# Builds the release DLL and makes the release archive
# build/win32/qx_utility-<version>-win32.zip: the install layout (bin, include,
# lib with both import libraries, the CMake package and the pkg-config file,
# share/doc with the notes, licence, change log, examples and API reference).
# The install tree target (qx_stage) makes the documents the archive takes.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$(nproc)" --target qx_utility qx_utility_msvc_lib qx_stage
cd build/win32
cpack -G ZIP -B "$PWD" >/dev/null
ls "$PWD"/qx_utility-*-win32.zip
