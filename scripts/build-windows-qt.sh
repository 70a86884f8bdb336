#!/usr/bin/env bash
# Cross-builds Qt (qtbase) for Windows x64 as static MinGW-w64 libraries from Debian's own source
# package, with Debian's native Qt of the same version as the host tools (moc, rcc, uic). The result
# lives outside the repository and is rebuilt only when the Debian source version (or the recipe)
# changes. Takes 15-25 minutes the first time.
#
# Qt's SVG module is not built: the mirrors serve no source of Debian's qt6-svg. The Windows build
# embeds the program's SVG pictures rendered to PNG instead (app/CMakeLists.txt).
#
#   prefix:   ${KIVREL_QT_WINDOWS:-${XDG_CACHE_HOME:-$HOME/.cache}/kivrel/qt6-windows}
#   work dir: <prefix>-src   (sources, build trees, build.log)
#
# KIVREL_QT_WINDOWS_FORCE=1 rebuilds even when the stamp matches. Needs the deb-src entries that
# scripts/build-windows-deps.sh adds (scripts/setup.sh runs it first).
set -Eeuo pipefail
shopt -s inherit_errexit

# Bump when the way Qt is configured changes, so existing prefixes get rebuilt.
recipe=1

triple=x86_64-w64-mingw32
cc=$triple-gcc-posix
cxx=$triple-g++-posix
sources=(qt6-base)

prefix=${KIVREL_QT_WINDOWS:-${XDG_CACHE_HOME:-$HOME/.cache}/kivrel/qt6-windows}
prefix=${prefix%/}
[[ $prefix == /* ]] || prefix="$PWD/$prefix"
work="$prefix-src"
stamp="$prefix/.kivrel-qt-stamp"
log="$work/build.log"

say() { printf 'qt-windows: %s\n' "$*"; }
die() { printf 'qt-windows: error: %s\n' "$*" >&2; exit 1; }

host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null) ||
  die "qt6-base-dev is not installed (scripts/setup.sh installs it)"

# "name version" of the newest version per source package that the local indexes offer.
offered_versions() {
  local name v newest
  for name in "${sources[@]}"; do
    newest=""
    for v in $(apt-cache showsrc --only-source "$name" 2>/dev/null | awk '/^Version: /{ print $2 }'); do
      if [ -z "$newest" ] || dpkg --compare-versions "$v" gt "$newest"; then newest=$v; fi
    done
    [ -n "$newest" ] && printf '%s %s\n' "$name" "$newest"
  done
  return 0
}

want_stamp() {
  printf 'recipe %s\ncompiler %s %s\nhost qt %s\n' "$recipe" "$cxx" "$("$cxx" -dumpversion)" "$host_version"
  printf '%s\n' "$1"
}

is_current() {
  [ -f "$stamp" ] && [ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ] && [ -f "$prefix/lib/libQt6Widgets.a" ] &&
    [ "$(cat "$stamp")" = "$(want_stamp "$1")" ]
}

offered=$(offered_versions)
[ "$(echo "$offered" | grep -c .)" = "${#sources[@]}" ] ||
  die "the apt source indexes lack one of: ${sources[*]} (run scripts/build-windows-deps.sh first)"

if [ "${KIVREL_QT_WINDOWS_FORCE:-0}" != 1 ] && is_current "$offered"; then
  say "up to date in $prefix ($(echo "$offered" | tr '\n' ' '))"
  exit 0
fi

for tool in "$cc" "$cxx" cmake ninja; do
  command -v "$tool" >/dev/null || die "$tool not found (scripts/setup.sh installs it)"
done

mkdir -p "$work"
# One build at a time per prefix; a second caller waits and then finds the prefix current.
exec 9>"$work/.lock"
flock 9
if [ "${KIVREL_QT_WINDOWS_FORCE:-0}" != 1 ] && is_current "$offered"; then
  say "up to date in $prefix"
  exit 0
fi

: >"$log"
current=setup
on_error() {
  local rc=$?
  [ "$BASHPID" = "$$" ] || exit "$rc"
  printf 'qt-windows: FAILED while building %s (exit %s); last lines of %s:\n' "$current" "$rc" "$log" >&2
  tail -n 40 "$log" >&2 || true
  exit "$rc"
}
trap on_error ERR

jobs=$(nproc 2>/dev/null || echo 4)
# Installed straight into the prefix (Qt's packages record absolute paths); the stamp, written last,
# marks it complete, so an interrupted run is simply built again.
rm -rf "$prefix" "$work/src" "$work/build"
mkdir -p "$prefix" "$work/src" "$work/build"

# The toolchain is kept inside the prefix, so the installed Qt never points back into a work tree.
toolchain="$prefix/mingw-toolchain.cmake"
cat >"$toolchain" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $cc)
set(CMAKE_CXX_COMPILER $cxx)
set(CMAKE_RC_COMPILER $triple-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$triple)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

# Unpacks one source package (dpkg-source applies Debian's patches) and sets $d to its tree.
fetch() {
  local name=$1 version
  version=$(echo "$offered" | awk -v n="$name" '$1 == n { print $2 }')
  current="$name $version"
  say "$name $version: fetching"
  mkdir -p "$work/src/$name"
  (cd "$work/src/$name" && apt-get source -q --only-source "$name=$version") >>"$log" 2>&1
  d=$(find "$work/src/$name" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  [ -n "$d" ]
}

common=(
  -G Ninja
  -DCMAKE_TOOLCHAIN_FILE="$toolchain"
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_PREFIX_PATH="$prefix"
  -DCMAKE_FIND_ROOT_PATH="$prefix;/usr/$triple"
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DBUILD_SHARED_LIBS=OFF
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_BENCHMARKS=OFF
)

fetch qt6-base
say "qtbase: configuring"
cmake -S "$d" -B "$work/build/qtbase" "${common[@]}" \
  -DFEATURE_tabletevent=OFF \
  -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF \
  -DFEATURE_printsupport=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
  -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
  -DFEATURE_schannel=ON -DFEATURE_openssl=OFF -DINPUT_openssl=no \
  >>"$log" 2>&1
say "qtbase: building (-j$jobs)"
cmake --build "$work/build/qtbase" --parallel "$jobs" >>"$log" 2>&1
cmake --install "$work/build/qtbase" >>"$log" 2>&1

current=install
rm -rf "$work/src" "$work/build"
want_stamp "$offered" >"$stamp"
trap - ERR
say "done: $prefix ($(echo "$offered" | tr '\n' ' '))"
