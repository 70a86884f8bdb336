#!/usr/bin/env bash
# The test emulator of the Windows build: runs one Windows program under the project's Wine.
# A test that needs a display sets KIVREL_NEEDS_DISPLAY=1 and gets a private Xvfb server.
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$(dirname "$0")/wine-prefix.sh"
fi
if [ "${KIVREL_NEEDS_DISPLAY:-0}" = 1 ] && [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" wine "$@"
fi
exec wine "$@"
