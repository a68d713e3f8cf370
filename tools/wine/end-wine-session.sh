#!/usr/bin/env bash
# Ends the Wine session of a prefix, its server and daemons, and fails when a Wine process of the
# prefix is still running afterwards, or when the session had started services.exe more than once
# (each extra one stays for ever with its own winedevice.exe). Run after the last Windows test.
# Usage: end-wine-session.sh PREFIX
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=wine-environment.sh
source "$(dirname "$0")/wine-environment.sh"
prefix=$1

# wineserver -k returns when the server is gone; its daemons leave /proc a moment later.
grace_seconds=5
poll_seconds=0.2

# "PID COMMAND LINE" of each Wine program whose environment names the prefix. Only Wine's own
# programs count: a shell that exported WINEPREFIX is none of the session's business.
wine_processes_of_prefix() {
  local process program
  local -a variables
  local IFS=$'\n'
  for process in /proc/[0-9]*; do
    mapfile -d '' -t variables 2>/dev/null <"$process/environ" || continue
    [[ $IFS${variables[*]}$IFS == *"${IFS}WINEPREFIX=$prefix$IFS"* ]] || continue
    program=$(readlink "$process/exe" 2>/dev/null) || continue
    if [[ $program == "$wine_dir"/* ]]; then
      echo "${process#/proc/} $(tr '\0' ' ' 2>/dev/null <"$process/cmdline")"
    fi
  done
}

session=$(wine_processes_of_prefix)
services_started=$(grep -c 'services\.exe' <<<"$session" || true)
WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true  # fails when no session is up

deadline=$((SECONDS + grace_seconds))
while left=$(wine_processes_of_prefix) && [[ -n $left ]]; do
  if ((SECONDS >= deadline)); then
    printf 'Wine processes of %s still running after its session ended:\n%s\n' "$prefix" "$left" >&2
    exit 1
  fi
  sleep "$poll_seconds"
done
if ((services_started > 1)); then
  printf 'The session of %s had started services.exe %d times:\n%s\n' \
    "$prefix" "$services_started" "$session" >&2
  exit 1
fi
echo "No Wine process of $prefix is left"
