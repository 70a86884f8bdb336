#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need. Quick when everything is present.
#
#   scripts/setup.sh native   only what the native build and the console program's main job need
#   scripts/setup.sh          everything: besides, the Windows cross build (whose C libraries it then
#                             builds from Debian's source packages), Wine, and the tools the tests run
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scope=${1:-all}
case "$scope" in native | all) ;; *) echo "usage: $0 [native]" >&2; exit 2 ;; esac

# The native build of every program and test, the console program included.
native=(
  build-essential cmake ninja-build pkg-config git ca-certificates openssl
  libzstd-dev liblzma-dev libxxhash-dev libsodium-dev zlib1g-dev libbz2-dev libarchive-dev libgtest-dev googletest
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  qt6-translations-l10n libgl-dev
)
# The Windows cross build, Wine to run it, the archivers and tools the tests call, the desktop
# program's fonts and image plug-ins, and the format check.
rest=(
  dpkg-dev autoconf automake libtool
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64 fonts-wine xvfb xauth
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav gstreamer1.0-tools
  p7zip-full zip unzip tar gzip bzip2 xz-utils zstd genisoimage gcab wimtools unalz unar
  libarchive-tools sharutils
  qt6-image-formats-plugins fonts-nanum fonts-ipafont-gothic imagemagick librsvg2-bin
  clang-format
)
packages=("${native[@]}")
[ "$scope" = native ] || packages+=("${rest[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[ "$scope" = native ] || "$here/build-windows-deps.sh"
