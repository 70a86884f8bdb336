# Sourced by the scripts that fetch Debian source packages (apt-get source): makes sure apt offers
# deb-src entries, mirroring the machine's deb entries when it has none. The caller defines say and
# die.

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

src_list=/etc/apt/sources.list.d/kivrel-src.sources

# True when any active apt source file already offers deb-src entries.
have_deb_src() {
  [ -f "$src_list" ] && return 0
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && grep -Eq '^[[:space:]]*deb-src[[:space:]]' "$f" && return 0
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && grep -Eiq '^Types:.*\bdeb-src\b' "$f" && return 0
  done
  return 1
}

# Prints deb822 stanzas that mirror every enabled "deb" entry of the machine as "deb-src".
mirror_deb_entries() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # Stanzas are separated by blank lines; continuation lines (leading blank) belong to the field
    # above them, which matters for an inline Signed-By key.
    awk '
      function flush() {
        if (n > 0 && is_deb && !disabled) {
          print "Types: deb-src"
          for (i = 1; i <= n; i++) print lines[i]
          print ""
        }
        n = 0; is_deb = 0; disabled = 0; keep = 0
      }
      /^[[:space:]]*$/ { flush(); next }
      /^#/ { next }
      /^[ \t]/ { if (keep) lines[++n] = $0; next }
      {
        field = tolower($0); sub(/:.*/, "", field)
        value = $0; sub(/^[^:]*:[ \t]*/, "", value)
        keep = 0
        if (field == "types") { if (value ~ /(^|[ \t])deb([ \t]|$)/) is_deb = 1 }
        else if (field == "enabled") { if (tolower(value) == "no") disabled = 1 }
        else if (field == "uris" || field == "suites" || field == "components" || field == "signed-by") {
          lines[++n] = $0; keep = 1
        }
      }
      END { flush() }
    ' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    # One-line form: deb [opt=value ...] URI suite component...
    awk '
      $1 != "deb" { next }
      {
        i = 2; signed = ""
        if ($2 ~ /^\[/) {
          while (i <= NF) {
            opt = $i; gsub(/[\[\]]/, "", opt)
            if (opt ~ /^signed-by=/) { signed = opt; sub(/^signed-by=/, "", signed) }
            if ($i ~ /\]$/) { i++; break }
            i++
          }
        }
        uri = $i; suite = $(i + 1); comps = ""
        for (j = i + 2; j <= NF; j++) comps = comps (comps == "" ? "" : " ") $j
        print "Types: deb-src"
        print "URIs: " uri
        print "Suites: " suite
        if (comps != "") print "Components: " comps
        if (signed != "") print "Signed-By: " signed
        print ""
      }
    ' "$f"
  done
}

apt_update() {
  say "apt-get update (source indexes)"
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
}

ensure_deb_src() {
  have_deb_src && return 0
  local content
  content=$(mirror_deb_entries)
  [ -n "$content" ] || die "no deb entries found in the apt sources to mirror as deb-src"
  say "adding deb-src entries in $src_list"
  printf '# Written by kivrel scripts/debian-sources.sh: Debian source packages for the build and the tests.\n%s\n' \
    "$content" | "${sudo_cmd[@]}" tee "$src_list.tmp" >/dev/null
  "${sudo_cmd[@]}" mv "$src_list.tmp" "$src_list"
  apt_update
}

