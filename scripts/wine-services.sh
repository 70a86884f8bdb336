#!/usr/bin/env bash
# Starts one persistent wineserver for the project's prefix and Wine's background services, with no
# terminal or pipe attached: Wine's service processes outlive the program that first needs them, and
# started by a test they would hold the test runner's pipes open after the test has ended. Quick
# when they run already.
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
wineserver -p </dev/null >/dev/null 2>&1 || true  # fails harmlessly when one runs already
wine cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
