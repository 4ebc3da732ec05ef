#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, when it is missing.
# Quick when everything is there already.
set -euo pipefail
packages=(cmake make g++ clang libclang-rt-14-dev python3 g++-mingw-w64-i686 mingw-w64-tools googletest libbenchmark-dev
          libpixman-1-dev wine wine32:i386 xvfb fonts-vlgothic
          sox ffmpeg pulseaudio llvm lld libstb-dev clang-format shellcheck
          doxygen chromium
          fp-compiler fp-utils fpc-source-3.2.2
          libxrandr2:i386 libxrender1:i386 libxi6:i386 libxcursor1:i386 libxinerama1:i386
          libxfixes3:i386 libxcomposite1:i386 libxxf86vm1:i386)
packages+=(imagemagick)  # writes the BMP files of the bitmap tests
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
echo "setup: installing ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
