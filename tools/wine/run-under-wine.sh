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
mkdir -p "$prefix"
# Wine's server and services start with the first program of a prefix and would inherit that
# program's output, so CTest would wait for them to exit. Start them here with their output
# elsewhere (creating the prefix on first use, once, under a lock), and keep them up for a while
# so that each program start is quick.
(
  flock 9
  # The daemons must not inherit the lock, or they would hold it for as long as they run.
  "$server" -p 60 >/dev/null 2>&1 </dev/null 9>&- || true  # fails when one is up already
  "$wine" wineboot -i >/dev/null 2>&1 </dev/null 9>&-
) 9>"$prefix.lock"
exec "$wine" "$@"
