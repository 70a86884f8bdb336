#!/usr/bin/env bash
# Cross-builds the C libraries the Windows x64 build links against (zstd, liblzma, libsodium, zlib,
# libbz2, and libarchive for RAR archives) as static MinGW-w64 archives, and the 7-Zip engine the programs load at run time (bin/7z.dll),
# from Debian's own source packages. The result lives outside the repository; the libraries and the
# engine each carry a stamp and are rebuilt only when their Debian source versions (or recipe) change.
#
#   prefix:   ${KIVREL_WINDEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/kivrel/windeps}   (include/, lib/, bin/)
#   work dir: <prefix>-src   (sources, build.log, staging prefix)
#
# KIVREL_WINDEPS_FORCE=1 rebuilds even when the stamp matches; KIVREL_WINDEPS_JOBS sets the parallel
# jobs (all cores otherwise).
set -Eeuo pipefail
shopt -s inherit_errexit

# Bump when the way the libraries (or the engine) are built changes, so existing prefixes get rebuilt.
recipe=2
engine_recipe=1

triple=x86_64-w64-mingw32
cc=$triple-gcc-posix
cxx=$triple-g++-posix
ar=$triple-ar
ranlib=$triple-ranlib
windres=$triple-windres
cflags="-O2"

prefix=${KIVREL_WINDEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/kivrel/windeps}
prefix=${prefix%/}
# The builds cd into their source trees, so every path must be absolute.
[[ $prefix == /* ]] || prefix="$PWD/$prefix"
work="$prefix-src"
stamp="$prefix/.kivrel-windeps-stamp"
engine_stamp="$prefix/.kivrel-windeps-engine-stamp"
log="$work/build.log"

# Debian source package names, in build order; the engine comes from its own package.
sources=(libzstd xz-utils libsodium zlib bzip2 libarchive)
libs=(libzstd.a liblzma.a libsodium.a libz.a libbz2.a libarchive.a)
engine_source=7zip
engine_file=bin/7z.dll

say() { printf 'windeps: %s\n' "$*"; }
die() { printf 'windeps: error: %s\n' "$*" >&2; exit 1; }

# deb-src entries and apt-get update: ensure_deb_src, have_deb_src, apt_update.
source "$(dirname "${BASH_SOURCE[0]}")/debian-sources.sh"

# Prints "name version..." per source package: every version the local indexes offer, newest
# first. Reads only the local indexes (one apt-cache call, well under a second): no network.
offered_versions() {
  local all name vers v sorted i
  all=$(apt-cache showsrc --only-source "${sources[@]}" "$engine_source" 2>/dev/null |
    awk '/^Package: /{ p = $2 } /^Version: /{ print p, $2 }' | sort -u) || true
  for name in "${sources[@]}" "$engine_source"; do
    vers=$(echo "$all" | awk -v n="$name" '$1 == n { print $2 }')
    [ -n "$vers" ] || return 1
    # Insertion sort by Debian version order; there are only a few versions per package.
    sorted=()
    for v in $vers; do
      for ((i = 0; i < ${#sorted[@]}; i++)); do
        dpkg --compare-versions "$v" gt "${sorted[i]}" && break
      done
      sorted=("${sorted[@]:0:i}" "$v" "${sorted[@]:i}")
    done
    echo "$name ${sorted[*]}"
  done
}

# The newest offered version per package: what a rebuild aims for and what the stamp compares.
newest_versions() { echo "$1" | awk '{ print $1, $2 }'; }

summary() { echo "$1" | awk 'NF { printf "%s%s=%s", (n++ ? " " : ""), $1, $2 }'; }

# The stamp's first lines identify what the indexes offered when the prefix was built; "built" lines
# after them record what was actually compiled (an older version when the newest one could not be
# downloaded), for information only.
want_stamp() {
  printf 'recipe %s\ncompiler %s\n' "$recipe" "$cc"
  newest_versions "$1" | awk -v e="$engine_source" '$1 != e' | sed 's/^/offered /'
}

want_engine_stamp() {
  printf 'recipe %s\ncompiler %s\n' "$engine_recipe" "$cxx"
  newest_versions "$1" | awk -v e="$engine_source" '$1 == e' | sed 's/^/offered /'
}

libs_current() {
  [ -f "$stamp" ] || return 1
  local l
  for l in "${libs[@]}"; do [ -f "$prefix/lib/$l" ] || return 1; done
  [ "$(grep -v '^built ' "$stamp")" = "$(want_stamp "$1")" ]
}

engine_current() {
  [ -f "$engine_stamp" ] && [ -f "$prefix/$engine_file" ] &&
    [ "$(grep -v '^built ' "$engine_stamp")" = "$(want_engine_stamp "$1")" ]
}

is_current() { libs_current "$1" && engine_current "$1"; }

# Fast path: no apt-get update, no locking, just the local indexes and the stamps.
if [ "${KIVREL_WINDEPS_FORCE:-0}" != 1 ] && have_deb_src && offered=$(offered_versions) && is_current "$offered"; then
  say "up to date in $prefix ($(summary "$(cat "$stamp" "$engine_stamp" | grep '^built ' | cut -d' ' -f2-)"))"
  exit 0
fi

for tool in "$cc" "$cxx" "$ar" "$ranlib" "$windres" "$triple-nm" "$triple-objcopy" make; do
  command -v "$tool" >/dev/null || die "$tool not found (scripts/setup.sh installs the MinGW-w64 toolchain)"
done

# Host tools: apt-get source unpacks with dpkg-source, and libsodium's Debian source ships without a
# generated configure (Debian autoreconfs it too). scripts/setup.sh normally installs these already.
host_pkgs=()
command -v dpkg-source >/dev/null || host_pkgs+=(dpkg-dev)
command -v autoreconf >/dev/null || host_pkgs+=(autoconf)
command -v automake >/dev/null || host_pkgs+=(automake)
command -v libtoolize >/dev/null || host_pkgs+=(libtool)
if [ ${#host_pkgs[@]} -gt 0 ]; then
  say "installing ${host_pkgs[*]}"
  apt_out=$(DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 \
    install -y -qq --no-install-recommends "${host_pkgs[@]}" 2>&1) || die "apt-get install failed:
$apt_out"
fi

mkdir -p "$work"
# One build at a time per prefix; a second caller waits and then finds the prefix current.
exec 9>"$work/.lock"
if command -v flock >/dev/null; then flock 9; fi

ensure_deb_src
if ! offered=$(offered_versions); then
  # The deb-src file exists but its indexes are missing (e.g. an update was interrupted).
  apt_update
  offered=$(offered_versions) || die "the apt source indexes lack one of: ${sources[*]}"
fi

if [ "${KIVREL_WINDEPS_FORCE:-0}" != 1 ] && is_current "$offered"; then
  say "up to date in $prefix"
  exit 0
fi

: >"$log"
current="setup"
on_error() {
  local rc=$?
  # Subshells inherit the trap (set -E); let only the main shell report.
  [ "$BASHPID" = "$$" ] || exit "$rc"
  printf 'windeps: FAILED while building %s (exit %s); last lines of %s:\n' "$current" "$rc" "$log" >&2
  tail -n 40 "$log" >&2 || true
  exit "$rc"
}
trap on_error ERR

jobs=${KIVREL_WINDEPS_JOBS:-$(nproc 2>/dev/null || echo 4)}
rm -rf "$work/src"
mkdir -p "$work/src"

built=""

# Fetches and unpacks one source package (dpkg-source applies the Debian patches) into a fresh
# directory and sets $d to the unpacked tree. Tries the newest version first and falls back to older
# ones the indexes list, since a mirror can lag behind its own index (seen with security updates).
fetch() {
  local name=$1 dir v vers
  vers=$(echo "$offered" | awk -v n="$name" '$1 == n { $1 = ""; print }')
  dir="$work/src/$name"
  current=$name
  for v in $vers; do
    rm -rf "$dir"
    mkdir -p "$dir"
    printf '\n===== %s %s =====\n' "$name" "$v" >>"$log"
    if (cd "$dir" && apt-get source -q --only-source "$name=$v") >>"$log" 2>&1; then
      d=$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1)
      if [ -n "$d" ]; then
        built+="$name $v"$'\n'
        say "$name $v: building"
        return 0
      fi
    fi
    say "$name $v: could not be fetched, trying an older version"
  done
  echo "no version of $name could be fetched" >>"$log"
  return 1
}

# The static libraries, staged in a fresh prefix that replaces the old one whole, so an interrupted
# run never leaves a half-updated one behind.
build_libraries() {
  local stage="$work/stage"
  rm -rf "$stage"
  mkdir -p "$stage/include" "$stage/lib"

  # Cross-configure shared by the autotools packages; the build triple keeps configure from trying to
  # run the Windows binaries it compiles.
  cross_env=(CC="$cc" CXX="$cxx" AR="$ar" RANLIB="$ranlib" CFLAGS="$cflags")
  build_triple=$(cc -dumpmachine 2>/dev/null || gcc -dumpmachine)
  host_args=(--host="$triple" --build="$build_triple")

  # --- zstd: the library only, single-threaded, no legacy formats (we only use the one-shot API).
  fetch libzstd
  make -C "$d/lib" -j"$jobs" libzstd.a CC="$cc" AR="$ar" RANLIB="$ranlib" CFLAGS="$cflags" \
    ZSTD_LEGACY_SUPPORT=0 ZSTD_MULTITHREAD_SUPPORT=0 V=1 >>"$log" 2>&1
  cp "$d/lib/libzstd.a" "$stage/lib/"
  cp "$d/lib/zstd.h" "$d/lib/zstd_errors.h" "$d/lib/zdict.h" "$stage/include/"

  # --- xz-utils: liblzma only.
  fetch xz-utils
  (cd "$d" && ./configure "${host_args[@]}" --prefix=/ --disable-shared --enable-static \
    --disable-xz --disable-xzdec --disable-lzmadec --disable-lzmainfo --disable-lzma-links \
    --disable-scripts --disable-doc --disable-nls "${cross_env[@]}") >>"$log" 2>&1
  make -C "$d/src/liblzma" -j"$jobs" >>"$log" 2>&1
  cp "$d/src/liblzma/.libs/liblzma.a" "$stage/lib/"
  mkdir -p "$stage/include/lzma"
  cp "$d/src/liblzma/api/lzma.h" "$stage/include/"
  cp "$d"/src/liblzma/api/lzma/*.h "$stage/include/lzma/"

  # --- libsodium.
  fetch libsodium
  (cd "$d" && autoreconf -fi && ./configure "${host_args[@]}" --prefix=/ --disable-shared \
    --enable-static "${cross_env[@]}") >>"$log" 2>&1
  make -C "$d/src/libsodium" -j"$jobs" >>"$log" 2>&1
  cp "$d/src/libsodium/.libs/libsodium.a" "$stage/lib/"
  cp "$d/src/libsodium/include/sodium.h" "$stage/include/"
  mkdir -p "$stage/include/sodium"
  cp "$d"/src/libsodium/include/sodium/*.h "$stage/include/sodium/"

  # --- zlib: Debian's repacked tarball drops win32/, so use the portable configure, which knows MinGW
  # from CHOST; static archive only.
  fetch zlib
  (cd "$d" && CHOST="$triple" CC="$cc" AR="$ar" RANLIB="$ranlib" CFLAGS="$cflags" ./configure --static &&
    make -j"$jobs" libz.a) >>"$log" 2>&1
  cp "$d/libz.a" "$stage/lib/"
  cp "$d/zlib.h" "$d/zconf.h" "$stage/include/"

  # --- bzip2: upstream has no MinGW build, so compile the library sources directly.
  fetch bzip2
  objs=()
  for f in blocksort huffman crctable randtable compress decompress bzlib; do
    "$cc" $cflags -Wall -D_FILE_OFFSET_BITS=64 -c "$d/$f.c" -o "$d/$f.o" >>"$log" 2>&1 &
    objs+=("$d/$f.o")
  done
  for _ in "${objs[@]}"; do wait -n; done
  rm -f "$d/libbz2.a"
  "$ar" rc "$d/libbz2.a" "${objs[@]}" >>"$log" 2>&1
  "$ranlib" "$d/libbz2.a" >>"$log" 2>&1
  cp "$d/libbz2.a" "$stage/lib/"
  cp "$d/bzlib.h" "$stage/include/"

  # --- libarchive: the library alone, for its RAR 4 and RAR 5 readers, against the zlib, bzip2, xz
  # and zstd just staged; no crypto, XML, lz4 or iconv (its Windows build converts names itself).
  fetch libarchive
  # Its configure was generated with a newer libtool than Debian 12's: regenerate it, as for libsodium.
  (cd "$d" && autoreconf -fi && ./configure "${host_args[@]}" --prefix=/ --disable-shared --enable-static \
    --disable-bsdtar --disable-bsdcpio --disable-bsdcat --disable-acl --disable-xattr \
    --without-xml2 --without-expat --without-openssl --without-nettle --without-mbedtls --without-cng \
    --without-lz4 --without-lzo2 --without-libb2 --without-iconv \
    CPPFLAGS="-I$stage/include -DLZMA_API_STATIC" LDFLAGS="-L$stage/lib" "${cross_env[@]}") >>"$log" 2>&1
  make -C "$d" -j"$jobs" libarchive.la >>"$log" 2>&1
  # Qt's core library carries a BLAKE2s of its own under the same names as libarchive's: libarchive's
  # are renamed, in its own objects and where it calls them.
  renames=()
  for sym in $("$triple-nm" -g --defined-only "$d/.libs/libarchive.a" | awk '$3 ~ /^blake2/ { print $3 }' | sort -u); do
    renames+=(--redefine-sym "$sym=kiv_archive_$sym")
  done
  "$triple-objcopy" "${renames[@]}" "$d/.libs/libarchive.a" "$stage/lib/libarchive.a" >>"$log" 2>&1
  cp "$d/libarchive/archive.h" "$d/libarchive/archive_entry.h" "$stage/include/"

  current="install"
  {
    want_stamp "$offered"
    printf '%s' "$built" | sed 's/^/built /'
  } >"$stage/.kivrel-windeps-stamp"
  # The engine is stamped on its own and stays when only the libraries change.
  if [ -f "$prefix/$engine_file" ] && [ -f "$engine_stamp" ]; then
    mkdir -p "$stage/$(dirname "$engine_file")"
    cp "$prefix/$engine_file" "$stage/$engine_file"
    cp "$engine_stamp" "$stage/"
  fi
  rm -rf "$prefix.old"
  if [ -e "$prefix" ]; then mv "$prefix" "$prefix.old"; fi
  mv "$stage" "$prefix"
  rm -rf "$prefix.old"
}

# The 7-Zip engine as one DLL with every format handler; Debian's source ships without the RAR
# decoders, so RAR archives list and give their stored members only, as with Debian's own engine.
# It imports only system DLLs. The makefile compiles with -Werror.
build_engine() {
  local dll new="$prefix/$engine_file.new"
  fetch "$engine_source"
  make -C "$d/CPP/7zip/Bundles/Format7zF" -f makefile.gcc -j"$jobs" IS_MINGW=1 IS_X64=1 DISABLE_RAR_COMPRESS=1 \
    CC="$cc" CXX="$cxx" RC="$windres" CROSS_COMPILE="$triple-" >>"$log" 2>&1
  dll="$d/CPP/7zip/Bundles/Format7zF/_o/7z.dll"
  current="install"
  mkdir -p "$(dirname "$new")"
  cp "$dll" "$new"
  # The DLL first, then its stamp: a stamp never vouches for a file that is not complete.
  rm -f "$engine_stamp"
  mv "$new" "$prefix/$engine_file"
  {
    want_engine_stamp "$offered"
    printf '%s' "$built" | grep "^$engine_source " | sed 's/^/built /'
  } >"$engine_stamp.new"
  mv "$engine_stamp.new" "$engine_stamp"
}

force=${KIVREL_WINDEPS_FORCE:-0}
if [ "$force" = 1 ] || ! libs_current "$offered"; then build_libraries; fi
if [ "$force" = 1 ] || ! engine_current "$offered"; then build_engine; fi
rm -rf "$work/src"
trap - ERR
say "done: $prefix ($(summary "$built"))"
