#!/usr/bin/env bash
# Checks every tracked C++ source against the repository's .clang-format; lists the files that
# differ and exits non-zero when there is one. Fix with: clang-format -i <file>...
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is missing: run scripts/setup.sh" >&2; exit 2; }
status=0
while IFS= read -r -d '' file; do
  if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
    echo "not formatted: $file"
    status=1
  fi
done < <(git ls-files -z -- '*.h' '*.hpp' '*.c' '*.cc' '*.cpp')
[ $status -eq 0 ] && echo "format: every C++ source matches .clang-format"
exit $status
