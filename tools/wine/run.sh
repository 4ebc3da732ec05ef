#!/usr/bin/env bash
# run.sh BUILD PROGRAM.exe [ARGS...]
# Runs one Windows program of the build under Wine, inside the run's shared
# session when one is up, otherwise inside a session of its own.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
shift
# shellcheck source=tools/wine/env.sh
. "$here/env.sh" "$build"
own=0
if ! qx_display_alive; then
  "$here/session.sh" start "$build" || exit 1
  own=1
fi
DISPLAY=":$(cat "$QX_WINE_STATE/display")"
export DISPLAY
qx_wine wine "$@"
rc=$?
[ "$own" = 1 ] && "$here/session.sh" stop "$build"
exit $rc
