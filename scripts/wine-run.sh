#!/usr/bin/env bash
# The test emulator of the Windows build: runs one Windows program under the project's Wine.
# A test that needs a display sets KIVREL_NEEDS_DISPLAY=1 and gets a private Xvfb server.
set -euo pipefail
here=$(dirname "$0")
source "$here/wine-env.sh"
if [ ! -f "$WINEPREFIX/system.reg" ] || [ ! -f "$WINEPREFIX/drive_c/windows/Fonts/tahoma.ttf" ]; then
  "$here/wine-prefix.sh"
fi
# Wine's own service processes outlive the program that starts them; started here, detached from
# the test's output, they cannot hold the test runner's pipes open after the program has ended.
"$here/wine-services.sh"
if [ "${KIVREL_NEEDS_DISPLAY:-0}" = 1 ] && [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" wine "$@"
fi
exec wine "$@"
