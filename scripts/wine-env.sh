# Sourced by the Wine scripts: one private, quiet Wine for all of the project's Windows tests.
kiv_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX="${KIVREL_WINEPREFIX:-$kiv_root/build/wine/prefix}"
export HOME="${KIVREL_WINE_HOME:-$kiv_root/build/wine/home}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
export LC_ALL=C.UTF-8
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY no_proxy NO_PROXY
mkdir -p "$HOME"
