#!/usr/bin/env bash
# The second command of the README: set-up, then every test: native, with sanitizers, and the
# Windows build under Wine. Exits non-zero on any failure and ends with each runner's summary.
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh || exit 1
# Qt for the Windows build of the desktop program (once; later runs find it current).
scripts/build-windows-qt.sh || exit 1

summary=()
status=0
run_preset() {
  local preset=$1
  shift
  echo "=== $preset: configure and build"
  local started=$SECONDS
  if ! cmake --preset "$preset" >/dev/null || ! cmake --build --preset "$preset"; then
    summary+=("$preset: BUILD FAILED")
    status=1
    return
  fi
  local built=$((SECONDS - started))
  echo "=== $preset: test"
  started=$SECONDS
  local log
  log=$(mktemp)
  ctest --preset "$preset" "$@" 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  [ "$rc" -eq 0 ] || status=1
  summary+=("$preset: $(grep -E 'tests passed|tests failed' "$log" | tail -n 1) (build ${built} s, tests $((SECONDS - started)) s)")
  rm -f "$log"
}

run_preset linux
run_preset linux-asan
run_preset linux-tsan

# The Wine environment moves HOME into the private prefix: name the cross-built libraries first.
export KIVREL_WINDEPS="${KIVREL_WINDEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/kivrel/windeps}"
export KIVREL_QT_WINDOWS="${KIVREL_QT_WINDOWS:-${XDG_CACHE_HOME:-$HOME/.cache}/kivrel/qt6-windows}"
# Wine's prefixes made once, before any test's time limit: the shared one (with its server and
# services up for the whole run) of the programs that do not draw, and the template that every
# program that draws copies for a Wine of its own (scripts/wine-run.sh).
source scripts/wine-env.sh
scripts/wine-prefix.sh
scripts/wine-services.sh
run_preset windows
wineserver -k </dev/null >/dev/null 2>&1 || true

echo
echo "=== summary (${SECONDS} s)"
printf '%s\n' "${summary[@]}"
exit $status
