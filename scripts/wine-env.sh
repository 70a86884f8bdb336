# Sourced by the Wine scripts: one private, quiet Wine for all of the project's Windows tests.
kiv_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export KIVREL_WINE_TEMPLATE="${KIVREL_WINE_TEMPLATE:-$kiv_root/build/wine/template}"
export WINEPREFIX="${KIVREL_WINEPREFIX:-$kiv_root/build/wine/prefix}"
export HOME="${KIVREL_WINE_HOME:-$kiv_root/build/wine/home}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
export LC_ALL=C.UTF-8
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY no_proxy NO_PROXY
mkdir -p "$HOME"

# Makes the prefix $2 a copy of the finished prefix $1. Wine's program files (the stand-in DLLs and
# programs, code pages, fonts: most of the 700 MB) are only ever read, so they are hard links;
# everything Wine or a test may rewrite (registry, .ini files, the user's folders) is copied.
kiv_copy_prefix() {
  local from=$1 to=$2
  mkdir -p "$to"
  cp -a --link "$from/." "$to/"
  find "$to" -type f -links +1 ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.drv' -o -iname '*.sys' \
    -o -iname '*.nls' -o -iname '*.acm' -o -iname '*.cpl' -o -iname '*.ocx' -o -iname '*.ttf' \) \
    -exec sh -c 'for f; do cp -p "$f" "$f.copy" && mv -f "$f.copy" "$f"; done' sh {} +
}
