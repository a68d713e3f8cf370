#!/usr/bin/env bash
# Runs a Windows program under Wine in the build tree's own prefix, quietly and without a display.
# Usage: run-under-wine.sh PREFIX PROGRAM [ARGS...]
set -euo pipefail
prefix=$1
shift
unset DISPLAY
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
server=/usr/lib/wine/wineserver
# The first run creates the prefix; later runs wait for it instead of creating it twice.
mkdir -p "$(dirname "$prefix")"
(
  flock 9
  if [ ! -f "$prefix/system.reg" ]; then
    "$wine" wineboot -i >/dev/null 2>&1 || true
  fi
) 9>"$prefix.lock"
# Keep a wineserver up between test programs: each start is then about three times faster.
"$server" -p 30 >/dev/null 2>&1 || true
exec "$wine" "$@"
