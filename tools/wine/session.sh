#!/usr/bin/env bash
# session.sh start|stop BUILD
# Starts (or stops) the one Xvfb display and persistent wineserver that every
# Windows test of a run shares. A wineserver is headless or X11 by its first
# process, so every program of the run joins the same X11 server. Stop ends
# only what start began.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(mkdir -p "$2" && cd "$2" && pwd)
# shellcheck source=tools/wine/env.sh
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

# A PulseAudio server with a null sink gives Wine a real mixer. Its sockets,
# state and home live in the build folder; it is stopped by its process id.
pulse_alive() {
  [ -f "$QX_PULSE_DIR/pulse.pid" ] && kill -0 "$(cat "$QX_PULSE_DIR/pulse.pid")" 2>/dev/null
}

start_pulse() {
  command -v pulseaudio >/dev/null 2>&1 || return 0
  pulse_alive && return 0
  rm -rf "$QX_PULSE_DIR"
  mkdir -p "$QX_PULSE_DIR/home" "$QX_PULSE_DIR/state"
  chmod 700 "$QX_PULSE_DIR"
  env XDG_RUNTIME_DIR="$QX_PULSE_DIR" PULSE_RUNTIME_PATH="$QX_PULSE_DIR" \
    PULSE_STATE_PATH="$QX_PULSE_DIR/state" HOME="$QX_PULSE_DIR/home" \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --system=false --disallow-exit \
    --use-pid-file=no --load=module-null-sink \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$QX_PULSE_DIR/native" \
    --load=module-always-sink </dev/null >"$QX_PULSE_DIR/pulse.log" 2>&1 &
  echo $! >"$QX_PULSE_DIR/pulse.pid"
  for _ in $(seq 1 100); do
    [ -S "$QX_PULSE_DIR/native" ] && return 0
    pulse_alive || break
    sleep 0.05
  done
  echo "session.sh: PulseAudio did not start (see $QX_PULSE_DIR/pulse.log); no mixer" >&2
  return 0
}

stop_pulse() {
  if [ -f "$QX_PULSE_DIR/pulse.pid" ]; then
    kill "$(cat "$QX_PULSE_DIR/pulse.pid")" 2>/dev/null || true
    rm -f "$QX_PULSE_DIR/pulse.pid"
  fi
}

# The wineserver keeps its socket in a folder of the system's temporary
# folder named after the prefix's device and inode; once the server is gone
# it is ours to remove, with its parent when nothing else is left in it.
remove_server_dir() {
  local id device inode key dir
  id=$(stat -c '%d %i' "$WINEPREFIX" 2>/dev/null) || return 0
  read -r device inode <<<"$id"
  key=$(printf 'server-%x-%x' "$device" "$inode")
  for dir in "${TMPDIR:-/tmp}"/wine-*/"$key" "${TMPDIR:-/tmp}/.wine-$(id -u)/$key"; do
    if [ ! -d "$dir" ] || [ ! -O "$dir" ]; then continue; fi
    rm -rf "$dir"
    rmdir "$(dirname "$dir")" 2>/dev/null || true
  done
}

case "$1" in
  start)
    start_pulse
    if qx_display_alive; then exit 0; fi
    rm -f "$QX_WINE_STATE/display" "$QX_WINE_STATE/xvfb.pid"
    start_display
    DISPLAY=":$(cat "$QX_WINE_STATE/display")"
    export DISPLAY
    # The prefix belongs to this build folder: a server left on it (headless
    # or on an old display) is ours to end.
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    if [ ! -f "$WINEPREFIX/.qx-ready" ]; then
      qx_wine wineboot -i </dev/null >/dev/null 2>&1
      # Wine's virtual desktop: exact window geometry and fast destroys.
      qx_wine wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default /f </dev/null >/dev/null 2>&1
      qx_wine wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d 1024x768 /f </dev/null >/dev/null 2>&1
      if [ -n "${QX_WINE_VERSION:-}" ]; then
        qx_wine wine winecfg /v "$QX_WINE_VERSION" </dev/null >/dev/null 2>&1
      fi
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
      remove_server_dir
    fi
    if [ -f "$QX_WINE_STATE/xvfb.pid" ]; then
      kill "$(cat "$QX_WINE_STATE/xvfb.pid")" 2>/dev/null || true
    fi
    rm -f "$QX_WINE_STATE/display" "$QX_WINE_STATE/xvfb.pid"
    stop_pulse
    ;;
  *)
    echo "usage: session.sh start|stop BUILD" >&2
    exit 2
    ;;
esac
