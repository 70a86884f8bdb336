#!/usr/bin/env bash
# Fills a folder with the small RAR 4 and RAR 5 archives of the test suite in Debian's libarchive
# source package (real archives made by RAR, which no free program writes) and, beside each, what
# libarchive's own bsdtar extracts from it, for the RAR tests to compare with. Quick once done.
#
#   scripts/rar-samples.sh <folder>
#     <folder>/archives/<name>   the archives, decoded from the package's .uu files
#     <folder>/bsdtar/<name>/    bsdtar's extraction of each archive that is no volume of a set,
#                                links left out (the system makes none); a folder only when bsdtar
#                                read it all
set -Eeuo pipefail
[ $# -eq 1 ] || { echo "usage: $0 <folder>" >&2; exit 2; }
folder=$1
done_mark="$folder/.complete"
[ -f "$done_mark" ] && exit 0

say() { printf 'rar-samples: %s\n' "$*"; }
die() { printf 'rar-samples: error: %s\n' "$*" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/debian-sources.sh"

for tool in uudecode bsdtar dpkg-source; do
  command -v "$tool" >/dev/null || die "$tool not found (scripts/setup.sh installs sharutils, libarchive-tools, dpkg-dev)"
done

mkdir -p "$folder"
exec 9>"$folder/.lock"
if command -v flock >/dev/null; then flock 9; fi
[ -f "$done_mark" ] && exit 0

ensure_deb_src
work="$folder/src"
rm -rf "$work" "$folder/archives" "$folder/bsdtar"
mkdir -p "$work" "$folder/archives" "$folder/bsdtar"
# The version the build links against first, so the samples match its reader; any other after.
installed=$(dpkg-query -W -f='${Version}' libarchive-dev 2>/dev/null || true)
fetched=""
for spec in ${installed:+"libarchive=$installed"} libarchive; do
  if (cd "$work" && apt-get source -q --only-source "$spec") >"$folder/fetch.log" 2>&1; then
    fetched=$spec
    break
  fi
  if [ "$spec" != libarchive ]; then
    say "$spec could not be fetched, trying the newest offered"
  fi
done
[ -n "$fetched" ] || { apt_update; (cd "$work" && apt-get source -q --only-source libarchive) >"$folder/fetch.log" 2>&1 ||
  die "apt-get source libarchive failed; see $folder/fetch.log"; }

tests=$(find "$work" -mindepth 3 -maxdepth 3 -type d -path '*/libarchive/test' | head -n 1)
[ -n "$tests" ] || die "no libarchive/test folder in the fetched source"
for uu in "$tests"/*rar*.uu; do
  uudecode -o "$folder/archives/$(basename "$uu" .uu)" "$uu"
done

# Single archives only: given one volume of a set, bsdtar may end without an error but with the
# set's last file cut short. Side by side, since a few damaged samples make this bsdtar loop for ever
# and each waits for its time limit.
extract() {
  local archive=$1 out="$folder/bsdtar/$(basename "$1")"
  mkdir -p "$out.partial"
  if timeout 20 bsdtar -x -f "$archive" -C "$out.partial" >/dev/null 2>&1; then
    find "$out.partial" -type l -delete
    mv "$out.partial" "$out"
  else
    rm -rf "$out.partial"
  fi
}
for archive in "$folder"/archives/*.rar; do
  case $(basename "$archive") in *.part[0-9]*.rar) continue ;; esac
  extract "$archive" &
done
wait
rm -rf "$work"
touch "$done_mark"
say "ready in $folder"
