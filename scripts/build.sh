#!/usr/bin/env bash
# The first command of the README: set-up, then the native build of everything.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset linux
cmake --build --preset linux
