#!/usr/bin/env bash
# Creates the project's Wine prefixes once, outside any test's time limit: a template (booted in
# about 15 s and never run afterwards), from which every program that draws gets a fresh copy of its
# own, and the shared prefix of the other programs, a copy too. Safe to run from several tests at
# once: the first one makes them, the others wait for it.
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
mkdir -p "$(dirname "$KIVREL_WINE_TEMPLATE")"
exec 9>"$KIVREL_WINE_TEMPLATE.lock"
flock 9
fonts="$KIVREL_WINE_TEMPLATE/drive_c/windows/Fonts"
if [ ! -f "$KIVREL_WINE_TEMPLATE/ready" ]; then
  rm -rf "$KIVREL_WINE_TEMPLATE"
  mkdir -p "$KIVREL_WINE_TEMPLATE"
  # Booted with a server of its own, which has saved the registry once wineserver -w returns.
  WINEPREFIX="$KIVREL_WINE_TEMPLATE" wineboot -i </dev/null >/dev/null 2>&1 || true
  WINEPREFIX="$KIVREL_WINE_TEMPLATE" wineserver -w
  # Wine's own fonts (Tahoma, the generic sans-serif face of GDI+) are found only in the prefix.
  if [ -d /usr/share/wine/fonts ]; then
    cp -n /usr/share/wine/fonts/*.ttf "$fonts/" 2>/dev/null || true
  fi
  touch "$KIVREL_WINE_TEMPLATE/ready"
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  rm -rf "$WINEPREFIX"
  kiv_copy_prefix "$KIVREL_WINE_TEMPLATE" "$WINEPREFIX"
  rm -f "$WINEPREFIX/ready"
fi
# A shared prefix made before Wine's fonts were installed gets them too.
shared_fonts="$WINEPREFIX/drive_c/windows/Fonts"
if [ -d /usr/share/wine/fonts ] && [ ! -f "$shared_fonts/tahoma.ttf" ]; then
  cp -n /usr/share/wine/fonts/*.ttf "$shared_fonts/" 2>/dev/null || true
fi
