#!/usr/bin/env bash
# Runs a Windows program under Wine in the build tree's own prefix, quietly and without a display.
# Usage: run-under-wine.sh PREFIX PROGRAM [ARGS...]
# WINEDLLOVERRIDES set by the caller is added to the program's overrides (not the session's).
#
# The first program of a Wine session starts the session's daemons (services.exe and the rest),
# which inherit its file descriptors: had a test program been first, they would hold its output
# pipe and CTest would wait for them. So the session is started here, under a lock, by a program
# that does nothing and whose output goes to a log, and its server stays up for a while after the
# last program so that the next one starts quickly. end-wine-session.sh ends the session when the
# tests are over; after an interrupted run the server ends itself, with its daemons, once idle.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=wine-environment.sh
source "$(dirname "$0")/wine-environment.sh"
prefix=$1
shift
program_overrides=${WINEDLLOVERRIDES-}
use_wine_prefix "$prefix"

idle_seconds=15
session_log=$prefix.session.log
# Written once Wine has set the prefix up completely. Wine's own .update-timestamp cannot tell:
# wineboot writes it before it sets the prefix up, so a set-up cut short would never be finished.
ready_marker=$prefix/.palumo-prefix-ready

# Neither the daemons nor the server may inherit the test's output or the lock.
detached() {
  "$@" </dev/null >>"$session_log" 2>&1 9>&-
}

start_session() {
  # Fails when the prefix has a session already. The idle time must be attached to the option:
  # "-p 15" would keep the server up for ever.
  detached "$wineserver" --persistent="$idle_seconds" || return 0
  # Wine's first program of a session starts the daemons, and sets the prefix up before it when
  # the prefix is new or its set-up is stale.
  if ! detached "$wine" cmd /c exit; then
    echo "Wine could not start a session in $prefix; see $session_log" >&2
    return 1
  fi
  touch "$ready_marker"
}

mkdir -p "$prefix"
(
  flock 9
  if [[ ! -e $ready_marker ]]; then
    # A set-up that was cut short, or a session started by an older version of this script (which
    # left a services.exe behind on every start): end it and have Wine set the prefix up again.
    detached "$wineserver" -k || true  # fails when no session is up
    rm -f "$prefix/.update-timestamp"
  fi
  start_session
) 9>"$prefix.lock"
# The daemons the session started keep Wine's own libraries, whatever a test program is given.
WINEDLLOVERRIDES+=${program_overrides:+;$program_overrides}
exec "$wine" "$@"
