#!/usr/bin/env bash
# session.sh start|stop BUILD
# Starts (or stops) the one Xvfb display and persistent wineserver that every
# Windows test of a run shares. A wineserver is headless or X11 by its first
# process, so every program of the run joins the same X11 server. Stop ends
# only what start began.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(mkdir -p "$2" && cd "$2" && pwd)
. "$here/env.sh" "$build"
mkdir -p "$QX_WINE_STATE"

start_display() {
  local n
  for n in $(seq 90 250); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp </dev/null >"$QX_WINE_STATE/xvfb.log" 2>&1 &
      echo $! >"$QX_WINE_STATE/xvfb.pid"
      for _ in $(seq 1 100); do
        [ -e "/tmp/.X11-unix/X$n" ] && { echo "$n" >"$QX_WINE_STATE/display"; return 0; }
        kill -0 "$(cat "$QX_WINE_STATE/xvfb.pid")" 2>/dev/null || break
        sleep 0.05
      done
    fi
  done
  echo "session.sh: no X display could be started" >&2
  return 1
}

case "$1" in
  start)
    if qx_display_alive; then exit 0; fi
    rm -f "$QX_WINE_STATE/display" "$QX_WINE_STATE/xvfb.pid"
    start_display
    export DISPLAY=":$(cat "$QX_WINE_STATE/display")"
    # The prefix belongs to this build folder: a server left on it (headless
    # or on an old display) is ours to end.
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    if [ ! -f "$WINEPREFIX/.qx-ready" ]; then
      qx_wine wineboot -i </dev/null >/dev/null 2>&1
      # Wine's virtual desktop: exact window geometry and fast destroys.
      qx_wine wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default /f </dev/null >/dev/null 2>&1
      qx_wine wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d 1024x768 /f </dev/null >/dev/null 2>&1
      wineserver -w
      touch "$WINEPREFIX/.qx-ready"
    fi
    qx_wine wineserver -p </dev/null >/dev/null 2>&1
    # The first process decides the server is an X11 one and starts the desktop;
    # its helpers outlive it, so none may hold the caller's output open.
    qx_wine wine reg query 'HKCU\Software\Wine\Explorer' /v Desktop </dev/null >/dev/null 2>&1 || true
    ;;
  stop)
    if [ -f "$QX_WINE_STATE/display" ]; then
      wineserver -k 2>/dev/null || true
      wineserver -w 2>/dev/null || true
    fi
    if [ -f "$QX_WINE_STATE/xvfb.pid" ]; then
      kill "$(cat "$QX_WINE_STATE/xvfb.pid")" 2>/dev/null || true
    fi
    rm -f "$QX_WINE_STATE/display" "$QX_WINE_STATE/xvfb.pid"
    ;;
  *)
    echo "usage: session.sh start|stop BUILD" >&2
    exit 2
    ;;
esac
