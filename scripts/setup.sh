#!/usr/bin/env bash
# Installs every Debian package that the build and the tests need, then builds the C libraries of the
# Windows target from Debian's source packages. Quick when everything is present already.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

packages=(
  build-essential cmake ninja-build clang-format pkg-config git ca-certificates dpkg-dev
  autoconf automake libtool
  libzstd-dev liblzma-dev libxxhash-dev libsodium-dev zlib1g-dev libbz2-dev libgtest-dev googletest
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64 fonts-wine xvfb xauth
  p7zip-full zip unzip tar gzip bzip2 xz-utils zstd genisoimage gcab wimtools unalz unar
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  qt6-image-formats-plugins libgl-dev fonts-nanum imagemagick librsvg2-bin
)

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

"$here/build-windows-deps.sh"
