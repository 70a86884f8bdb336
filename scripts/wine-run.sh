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

runs="$kiv_root/build/wine/run"
mkdir -p "$runs"
# Private Wines left by runs that were killed before they could clean up (a test's time limit).
for stale in "$runs"/*/; do
  [ -d "$stale" ] || continue
  owner=$(cat "$stale/owner" 2>/dev/null || true)
  if [ -n "$owner" ] && ! kill -0 "$owner" 2>/dev/null && mv "$stale" "${stale%/}.stale" 2>/dev/null; then
    WINEPREFIX="${stale%/}.stale/prefix" wineserver -k </dev/null >/dev/null 2>&1 || true
    xvfb=$(cat "${stale%/}.stale/xvfb.pid" 2>/dev/null || true)
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    rm -rf "${stale%/}.stale"
  fi
done

own=$(mktemp -d "$runs/XXXXXXXX")
echo $$ >"$own/owner"
xvfb_pid=
program_pid=
end_own_wine() {
  [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true
  WINEPREFIX="$own/prefix" wineserver -k </dev/null >/dev/null 2>&1 || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$own"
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
# race for one; a server that fails to come up is tried again.
start_display() {
  local attempt number
  for attempt in 1 2 3; do
    : >"$own/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$own/display" </dev/null >"$own/xvfb.log" 2>&1 &
    xvfb_pid=$!
    echo "$xvfb_pid" >"$own/xvfb.pid"
    for _ in $(seq 200); do
      number=$(cat "$own/display")
      if [[ $number =~ ^[0-9]+$ ]]; then
        export DISPLAY=":$number"
        return 0
      fi
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.05
    done
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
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
