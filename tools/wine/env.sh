# shellcheck shell=bash
# Sourced with the build folder as $1: the environment every Windows program
# of this build runs in. One Wine prefix per build folder, reused between runs.
# QX_WINE_VERSION (win98, winxp, ...) gives the run a prefix of its own that
# reports that Windows version; unset, the prefix keeps Wine's default.
qx_build=$1
qx_wine_dir="$qx_build/wine${QX_WINE_VERSION:+/$QX_WINE_VERSION}"
export WINEPREFIX="$qx_wine_dir/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win32

# Runs wine (or a Wine tool) with ANSI code page 932, which follows the locale
# variables alone. Set per command so the shell itself keeps its own locale.
qx_wine() { env LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 "$@"; }
QX_WINE_STATE="$qx_wine_dir/state"

qx_display_alive() {
  [ -f "$QX_WINE_STATE/display" ] && [ -f "$QX_WINE_STATE/xvfb.pid" ] &&
    kill -0 "$(cat "$QX_WINE_STATE/xvfb.pid")" 2>/dev/null
}

# The session's PulseAudio server (session.sh), Wine's mixer. Named even
# before it starts, since run.sh may start the session after sourcing this.
QX_PULSE_DIR="$qx_wine_dir/pulse"
export PULSE_SERVER="unix:$QX_PULSE_DIR/native"
export PULSE_COOKIE="$QX_PULSE_DIR/cookie"
