#!/usr/bin/env bash
# The clean-up of private Wines that runs killed before their end left behind (scripts/wine-run.sh):
# such a run's X server is ended only while it is that very process. Process numbers come round
# again within a minute or two on a busy machine, and one may by then name another test's X server,
# here a stand-in. Usage: stale_wine_runs_test.sh <wine-run.sh>
set -euo pipefail
wine_run=$1
work=$(mktemp -d)
stand_in=
finish() {
  [ -z "$stand_in" ] || kill "$stand_in" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

export KIVREL_WINE_RUNS="$work/runs"
sleep 600 &
stand_in=$!
sh -c 'exit 0' &
ended=$!
wait "$ended"
# Two runs that ended without their clean-up: one of this script, which tells a process by its number
# and start time, and one of an earlier version, which wrote the number alone. Each names the number
# that the stand-in has now.
mkdir -p "$KIVREL_WINE_RUNS/tagged" "$KIVREL_WINE_RUNS/bare"
echo "$ended 1" >"$KIVREL_WINE_RUNS/tagged/owner"
echo "$stand_in 1" >"$KIVREL_WINE_RUNS/tagged/xvfb.pid"
echo "$ended" >"$KIVREL_WINE_RUNS/bare/owner"
echo "$stand_in" >"$KIVREL_WINE_RUNS/bare/xvfb.pid"

status=0
KIVREL_NEEDS_DISPLAY=1 "$wine_run" cmd.exe /c exit 3 </dev/null || status=$?
[ "$status" -eq 3 ] || fail "the program's exit status 3 came back as $status"
kill -0 "$stand_in" 2>/dev/null || fail "the clean-up ended a process that only had the number of a stale run's X server"
left=$(ls -A "$KIVREL_WINE_RUNS")
[ -z "$left" ] || fail "left behind in the runs' folder: $left"
echo "stale runs cleaned up, the stand-in left running"
