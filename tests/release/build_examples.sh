#!/usr/bin/env bash
# build_examples.sh STAGE OUT SOUND FILM
# Builds the example hosts as a host programmer would, from the install tree
# alone: its copies of the sources, compiled with the flags pkg-config gives
# for qx_utility.pc. OUT gets the programs, the DLL beside them and the files
# they play (sound.wav, film.avi).
set -euo pipefail
stage=$(cd "$1" && pwd)
out=$2
mkdir -p "$out"
export PKG_CONFIG_LIBDIR="$stage/lib/pkgconfig"
unset PKG_CONFIG_PATH
src="$stage/share/doc/qx_utility/examples"
build() {
  local name=$1
  shift
  # shellcheck disable=SC2046 # pkg-config's flags are words
  i686-w64-mingw32-gcc -std=c99 -O2 -Wall -Wextra -Werror -o "$out/$name.exe" "$src/$name.c" \
    $(pkg-config --cflags --libs qx_utility) "$@" -static
}
build sprite_wipe -lgdi32 -luser32
build wave_fade -lwinmm
build avi_frames -lgdi32 -luser32 -lvfw32
cp "$stage/bin/qx_utility.dll" "$out/"
cp "$3" "$out/sound.wav"
cp "$4" "$out/film.avi"
