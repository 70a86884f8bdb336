#!/usr/bin/env bash
# The first command of the README: set-up, the native build of everything, then the main job: the
# console program packs a folder into a .kiv archive, lists it and extracts it again.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh native
cmake --preset linux
cmake --build --preset linux

kiv=build/linux/cli/kiv
demo=$(mktemp -d "${TMPDIR:-/tmp}/kivrel-demo.XXXXXX")
trap 'rm -rf "$demo"' EXIT
echo
echo "== kiv a $demo/core.kiv core"
"$kiv" a "$demo/core.kiv" core
echo "== kiv l $demo/core.kiv (first lines)"
"$kiv" l "$demo/core.kiv" > "$demo/listing.txt"
head -n 8 "$demo/listing.txt"
echo "   ..."
tail -n 1 "$demo/listing.txt"
echo "== kiv x $demo/core.kiv -o $demo/out"
"$kiv" x "$demo/core.kiv" -o "$demo/out"
diff -r core "$demo/out/core" && echo "== extracted tree is identical to core/"
