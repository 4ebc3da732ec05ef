# Sourced with the build folder as $1: the environment every Windows program
# of this build runs in. One Wine prefix per build folder, reused between runs.
qx_build=$1
export WINEPREFIX="$qx_build/wine/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win32
# ANSI code page 932 follows the locale variables alone.
{ export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8; } 2>/dev/null
QX_WINE_STATE="$qx_build/wine/state"

qx_display_alive() {
  [ -f "$QX_WINE_STATE/display" ] && [ -f "$QX_WINE_STATE/xvfb.pid" ] &&
    kill -0 "$(cat "$QX_WINE_STATE/xvfb.pid")" 2>/dev/null
}
