#!/usr/bin/env bash
# The test emulator of the Windows build: runs one Windows program under the project's Wine.
# Programs share one prefix and one wineserver, except those that draw: a test that needs a display
# sets KIVREL_NEEDS_DISPLAY=1 and gets a Wine of its own, a fresh copy of the template prefix (its
# own registry with the user's settings and shell registrations, icon cache and temporary folder),
# its own wineserver and its own Xvfb display. Such programs can run side by side, and Wine's desktop
# never lives on a display that another program's end takes down.
set -euo pipefail
here=$(dirname "$0")
source "$here/wine-env.sh"
"$here/wine-prefix.sh"
if [ "${KIVREL_NEEDS_DISPLAY:-0}" != 1 ]; then
  # Wine's own service processes outlive the program that starts them; started here, detached from
  # the test's output, they cannot hold the test runner's pipes open after the program has ended.
  "$here/wine-services.sh"
  exec wine "$@"
fi

# A process as "<number> <start time>". Process numbers come round again within a minute or two
# on a busy machine: a number alone, once its process has ended, may name another test's X server.
process_tag() {
  local stat fields
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  read -ra fields <<<"${stat##*) }"
  echo "$1 ${fields[19]}"
}
# A bare number, as earlier versions of this script wrote, counts as running while any process has it.
still_running() {
  local now
  [ -n "$1" ] || return 1
  now=$(process_tag "${1%% *}")
  [ "$now" = "$1" ] || { [[ $1 != *" "* ]] && [ -n "$now" ]; }
}
# Ends the process of that tag if it still runs; never a process known by its number alone.
end_process() {
  [[ $1 == *" "* ]] && still_running "$1" && kill "${1%% *}" 2>/dev/null || true
}

runs="${KIVREL_WINE_RUNS:-$kiv_root/build/wine/run}"  # another folder for the tests of this script
mkdir -p "$runs"
# Private Wines left by runs that were killed before they could clean up (a test's time limit).
# One is claimed by renaming it, so that one run cleans it up; one whose cleaning stopped half-way
# is taken up again. Its prefix goes first: the owner file stays until the rest can go.
for stale in "$runs"/*/; do
  stale=${stale%/}
  [ -d "$stale" ] || continue
  owner=$(cat "$stale/owner" 2>/dev/null || true)
  [ -n "$owner" ] && ! still_running "$owner" || continue
  if [[ $stale != *.stale ]]; then
    mv "$stale" "$stale.stale" 2>/dev/null || continue
    stale=$stale.stale
  fi
  WINEPREFIX="$stale/prefix" wineserver -k </dev/null >/dev/null 2>&1 || true
  end_process "$(cat "$stale/xvfb.pid" 2>/dev/null || true)"
  # Its Wine's last processes may still be writing there: what is left goes with a later run.
  rm -rf "$stale/prefix" 2>/dev/null && rm -rf "$stale" 2>/dev/null || true
done

own=$(mktemp -d "$runs/XXXXXXXX")
process_tag $$ >"$own/owner"
xvfb_tag=
program_pid=
end_own_wine() {
  [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true
  WINEPREFIX="$own/prefix" wineserver -k </dev/null >/dev/null 2>&1 || true
  end_process "$xvfb_tag"
  # Never the program's result: its Wine's last processes may still be writing there, and under
  # set -e a failed removal would end the run with a failure after a test that passed. What is left
  # keeps its owner file, so that a later run removes it as a stale one.
  rm -rf "$own/prefix" 2>/dev/null && rm -rf "$own" 2>/dev/null || true
}
trap end_own_wine EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

kiv_copy_prefix "$KIVREL_WINE_TEMPLATE" "$own/prefix"
rm -f "$own/prefix/ready"
# Wine's own virtual desktop, the size of the screen: Wine then shows, activates and hides the
# windows itself, as Windows does. With no window manager on the bare X server, Wine would wait two
# seconds for one whenever a window of its own closes (every dialog of a test).
cat >>"$own/prefix/user.reg" <<'REG'

[Software\\Wine\\Explorer]
"Desktop"="Default"

[Software\\Wine\\Explorer\\Desktops]
"Default"="1280x1024"
REG
export KIVREL_WINEPREFIX="$own/prefix" WINEPREFIX="$own/prefix"

# The display: Xvfb picks a free number itself (-displayfd), so programs starting together never
# race for one; a server that fails to come up is tried again. It writes the number and a line end
# once it takes connections; read waits for the line end, so a number is never taken half written.
start_display() {
  local attempt number xvfb_pid
  for attempt in 1 2 3; do
    : >"$own/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$own/display" </dev/null >"$own/xvfb.log" 2>&1 &
    xvfb_pid=$!
    xvfb_tag=$(process_tag "$xvfb_pid")
    echo "$xvfb_tag" >"$own/xvfb.pid"
    for _ in $(seq 200); do
      number=
      if read -r number <"$own/display" && [[ $number =~ ^[0-9]+$ ]]; then
        export DISPLAY=":$number"
        return 0
      fi
      still_running "$xvfb_tag" || break
      sleep 0.05
    done
    end_process "$xvfb_tag"
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_tag=
    echo "wine-run: Xvfb did not start (attempt $attempt):" >&2
    cat "$own/xvfb.log" >&2
  done
  return 1
}
[ -n "${DISPLAY:-}" ] || start_display

# Its desktop and services start on that display, detached from the test's output.
"$here/wine-services.sh"
# In the background, so that a signal to this script ends the program and its Wine at once.
wine "$@" <&0 &
program_pid=$!
status=0
wait "$program_pid" || status=$?
program_pid=
exit "$status"
