#!/usr/bin/env bash
# Speed and memory of Kivrel against the tools users would pick instead, on real data, side by side
# in one run. Writes bench/RESULTS.md.
#
#   bench/run.sh            prepare (once), build, measure, write the results
#   bench/run.sh prepare    only install, build and prepare the data
#   bench/run.sh report     only rewrite RESULTS.md from the last measurements
#
# Environment: KIVREL_BENCH_DIR (data and scratch, outside the repo; default /tmp/kivrel-bench),
# KIVREL_BENCH_DATASETS (default "a b c d"), KIVREL_BENCH_SCALING (default "1 2 4 8 all"),
# KIVREL_BENCH_SHORT (runs shorter than this many seconds are taken best of 2; default 10),
# KIVREL_BENCH_BEFORE (a git revision: its kiv is built too and measured beside the current one in
# the same run, as "before"; default none), KIVREL_BENCH_BEFORE_MODES (the modes measured with it;
# default "fast store").
set -euo pipefail

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
WORK=${KIVREL_BENCH_DIR:-/tmp/kivrel-bench}
BUILD=$REPO/build/bench
KIV=$BUILD/cli/kiv
RESULTS=$REPO/bench/RESULTS.md
DATASETS=${KIVREL_BENCH_DATASETS:-a b c d}
SCALING=${KIVREL_BENCH_SCALING:-1 2 4 8 all}
BEFORE=${KIVREL_BENCH_BEFORE:-}
BEFORE_MODES=${KIVREL_BENCH_BEFORE_MODES:-fast store}
export KIVREL_BENCH_SHORT=${KIVREL_BENCH_SHORT:-10}
SHORT=$KIVREL_BENCH_SHORT
NPROC=$(nproc)
ACTION=${1:-all}

DATA=$WORK/data
OUT=$WORK/out
DEST=$WORK/x
LOGS=$WORK/logs
MEAS=$WORK/meas
TSV=$WORK/results.tsv
BEFORE_BUILD=$WORK/before/build
KIV_BEFORE=$BEFORE_BUILD/cli/kiv

log() { printf '[bench %(%H:%M:%S)T] %s\n' -1 "$*" >&2; }
die() {
    log "error: $*"
    exit 1
}

case "$ACTION" in all | prepare | report) ;; *) die "unknown action: $ACTION (all|prepare|report)" ;; esac

mkdir -p "$WORK"
WORK=$(cd "$WORK" && pwd -P)
case "$WORK/" in "$(cd "$REPO" && pwd -P)/"*) die "KIVREL_BENCH_DIR must lie outside the repository" ;; esac

# --- tools -------------------------------------------------------------------------------------------

install_missing() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return
    log "installing ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
}

# build_kiv <source> <build folder> <log>
build_kiv() {
    log "building kiv (Release) in $2"
    cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIV_BUILD_TESTS=OFF >"$3" 2>&1 ||
        die "configure failed, see $3"
    cmake --build "$2" --target kiv >>"$3" 2>&1 || die "build failed, see $3"
}

# The revision to compare with, exported from git into the scratch folder and built there.
build_before() {
    [ -n "$BEFORE" ] || return 0
    local src=$WORK/before/src
    git -C "$REPO" rev-parse --verify -q "$BEFORE^{commit}" >/dev/null || die "unknown revision: $BEFORE"
    rm -rf "$src" && mkdir -p "$src"
    git -C "$REPO" archive "$BEFORE" | tar -x -C "$src"
    build_kiv "$src" "$BEFORE_BUILD" "$LOGS/build-before.log"
}

# --- data --------------------------------------------------------------------------------------------

KERNEL_TXZ=/usr/src/linux-source-6.1.tar.xz

# Writes $2 small files under $1: sizes spread log-uniformly over 1 B..32 KiB (about 1% empty),
# 60% text, 25% structured binary records, 15% random bytes. Seeded, so every run makes the same set.
make_small_files() {
    python3 - "$1" "$2" <<'PY'
import math, os, random, struct, sys
root, count = sys.argv[1], int(sys.argv[2])
rng = random.Random(20240604)
syllables = ["ka", "ri", "mo", "ten", "sul", "bo", "ne", "gar", "vi", "do", "lan", "pe", "shu", "ot"]
words = ["".join(rng.choice(syllables) for _ in range(rng.randint(1, 4))) for _ in range(4000)]
words += ["the", "of", "and", "to", "in", "is", "for", "return", "int", "if", "else", "{", "}", ";"] * 40
for i in range(count):
    folder = os.path.join(root, f"g{i // 1000:03d}", f"s{(i // 100) % 10}")
    if i % 100 == 0:
        os.makedirs(folder, exist_ok=True)
    size = 0 if rng.random() < 0.01 else int(math.exp(rng.uniform(0, math.log(32768))))
    kind = rng.random()
    if kind < 0.60:
        parts, n = [], 0
        while n < size:
            line = " ".join(rng.choices(words, k=rng.randint(3, 14))) + "\n"
            parts.append(line)
            n += len(line)
        data = "".join(parts).encode()[:size]
        name = f"f{i:06d}.txt"
    elif kind < 0.85:
        base = rng.randrange(1 << 30)
        data = b"".join(struct.pack("<IIHHQ", i, base + j, j % 7, rng.randrange(64), rng.randrange(1 << 20))
                        for j in range(size // 20 + 1))[:size]
        name = f"f{i:06d}.dat"
    else:
        data = rng.randbytes(size)
        name = f"f{i:06d}.bin"
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
PY
}

prepare_data() {
    mkdir -p "$DATA"
    if [ ! -e "$DATA/a.done" ]; then
        log "preparing (a): unpacking the kernel source tree"
        rm -rf "$DATA/a" && mkdir -p "$DATA/a"
        tar -xf "$KERNEL_TXZ" -C "$DATA/a"
        touch "$DATA/a.done"
    fi
    if [ ! -e "$DATA/b.done" ]; then
        log "preparing (b): decompressing the kernel tarball"
        rm -rf "$DATA/b" && mkdir -p "$DATA/b"
        xz -d -T0 -c "$KERNEL_TXZ" >"$DATA/b/linux-source-6.1.tar"
        touch "$DATA/b.done"
    fi
    if [ ! -e "$DATA/c.done" ]; then
        log "preparing (c): 1 GiB from /dev/urandom"
        rm -rf "$DATA/c" && mkdir -p "$DATA/c"
        head -c 1073741824 /dev/urandom >"$DATA/c/random.bin"
        touch "$DATA/c.done"
    fi
    if [ ! -e "$DATA/d.done" ]; then
        log "preparing (d): 100,000 small files"
        rm -rf "$DATA/d" && mkdir -p "$DATA/d/small"
        make_small_files "$DATA/d/small" 100000
        touch "$DATA/d.done"
    fi
}

# The input path of a dataset (one folder or one file inside $DATA/<ds>).
input_of() {
    case "$1" in
        a) echo "$DATA/a/linux-source-6.1" ;;
        b) echo "$DATA/b/linux-source-6.1.tar" ;;
        c) echo "$DATA/c/random.bin" ;;
        d) echo "$DATA/d/small" ;;
    esac
}
is_tree() { [ "$1" = a ] || [ "$1" = d ]; }
describe() {
    case "$1" in
        a) echo "(a) kernel source tree (linux-source-6.1, unpacked)" ;;
        b) echo "(b) kernel tarball decompressed, one large .tar file" ;;
        c) echo "(c) 1 GiB incompressible file (/dev/urandom)" ;;
        d) echo "(d) 100,000 small files (1 B..32 KiB; text, records, random)" ;;
    esac
}

raw_bytes() { find "$1" -type f -printf '%s\n' | awk '{s += $1} END {printf "%d\n", s}'; }
file_count() { find "$1" -type f | wc -l; }

# Reads an input fully so every timed run starts from the same warm page cache.
warm() {
    if [ -d "$1" ]; then
        tar -cf - -C "$(dirname "$1")" "$(basename "$1")" | cat >/dev/null
    else
        cat "$1" >/dev/null
    fi
}

# --- measuring ---------------------------------------------------------------------------------------

# Runs one pipeline stage under GNU time; its report goes to $MEAS/<n>.
tm() {
    local n=$1
    shift
    /usr/bin/time -v -o "$MEAS/$n" "$@"
}

# Sum of the stages' peak resident sets, in KiB (for a pipeline: a bound on what runs at once).
peak_kib() {
    cat "$MEAS"/* | awk -F': ' '/Maximum resident set size/ {s += $2} END {printf "%d\n", s}'
}

now_ns() { date +%s%N; }

# measure <dataset> <tool> <op> <threads> <output-or-dash> <warm-path> <prepare-fn> <run-fn> [args...]
# Runs prepare-fn (untimed), syncs, warms, then times run-fn; short runs are repeated once and the
# faster one kept. Appends one line to the results table.
measure() {
    local ds=$1 tool=$2 op=$3 threads=$4 output=$5 warmpath=$6 prep=$7 fn=$8
    shift 8
    local best_ns=0 best_kib=0 attempt start end ns kib
    for attempt in 1 2; do
        "$prep"
        sync
        warm "$warmpath"
        rm -rf "$MEAS" && mkdir -p "$MEAS"
        start=$(now_ns)
        if ! "$fn" "$@" >>"$LOGS/$ds-$tool-$op-$threads.log" 2>&1; then
            die "$ds $tool $op (threads $threads) failed, see $LOGS/$ds-$tool-$op-$threads.log"
        fi
        end=$(now_ns)
        ns=$((end - start))
        kib=$(peak_kib)
        if [ "$attempt" = 1 ] || [ "$ns" -lt "$best_ns" ]; then
            best_ns=$ns
            best_kib=$kib
        fi
        [ "$ns" -lt $((SHORT * 1000000000)) ] || break
    done
    local size=0
    [ "$output" = - ] || size=$(stat -c %s "$output")
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$ds" "$tool" "$op" "$threads" "$best_ns" "$size" "$best_kib" >>"$TSV"
    log "$(printf '%s %-14s %-7s t=%-4s %8.2f s  %6d MiB  load %s' "$ds" "$tool" "$op" "$threads" \
        "$(awk -v n="$best_ns" 'BEGIN {print n / 1e9}')" $((best_kib / 1024)) "$(cut -d" " -f1 /proc/loadavg)")"
}

no_prep() { :; }
clean_dest() { rm -rf "$DEST" && mkdir -p "$DEST"; }
CURRENT_OUTPUT=
clean_output() { rm -f "$CURRENT_OUTPUT"; }

# Peers on a folder: tar streamed into the compressor, as a user would type it.
zstd_c_tree() { tm 1 tar -cf - -C "$(dirname "$1")" "$(basename "$1")" | tm 2 zstd -T0 -3 -q -c >"$2"; }
zstd_x_tree() { tm 1 zstd -d -q -c "$1" | tm 2 tar -xf - -C "$DEST"; }
xz_c_tree() { tm 1 tar -cf - -C "$(dirname "$1")" "$(basename "$1")" | tm 2 xz -T0 -6 -c >"$2"; }
xz_x_tree() { tm 1 xz -d -c "$1" | tm 2 tar -xf - -C "$DEST"; }
xzmt_x_tree() { tm 1 xz -d -T0 -c "$1" | tm 2 tar -xf - -C "$DEST"; }
# Peers on one file: the compressor on the file itself.
zstd_c_file() { tm 1 zstd -T0 -3 -q -c "$1" >"$2"; }
zstd_x_file() { tm 1 zstd -d -q -c "$1" >"$DEST/$(basename "$1" .zst)"; }
xz_c_file() { tm 1 xz -T0 -6 -c "$1" >"$2"; }
xz_x_file() { tm 1 xz -d -c "$1" >"$DEST/$(basename "$1" .xz)"; }
xzmt_x_file() { tm 1 xz -d -T0 -c "$1" >"$DEST/$(basename "$1" .xz)"; }
# Either kind.
sevenz_c() { (cd "$(dirname "$1")" && tm 1 7z a -mx=5 -bd "$2" "$(basename "$1")"); }
# -snld: the kernel tree's relative links that climb out of their folder are part of the data, as
# tar restores them.
sevenz_x() { tm 1 7z x -y -bd -snld -o"$DEST" "$1"; }
tar_c() { tm 1 tar -cf "$2" -C "$(dirname "$1")" "$(basename "$1")"; }
tar_x() { tm 1 tar -xf "$1" -C "$DEST"; }
kiv_c() { tm 1 "$KIV" a "$2" "$1" -m "$3" -t "$4"; }
kiv_x() { tm 1 "$KIV" x "$1" -o "$DEST" -t "$2"; }
kiv_before_c() { tm 1 "$KIV_BEFORE" a "$2" "$1" -m "$3" -t "$4"; }
kiv_before_x() { tm 1 "$KIV_BEFORE" x "$1" -o "$DEST" -t "$2"; }

# Checks that Kivrel's extraction gave back the input: for a folder the same count and bytes of
# files (Kivrel stores what a link to a file points to, so such links count as files), for a file the
# same bytes.
verify_kiv_extraction() {
    local input=$1 got
    got=$DEST/$(basename "$input")
    if [ -d "$input" ]; then
        local want have
        want=$(find "$input" -xtype f -exec stat -L -c %s {} + | awk '{n++; s += $1} END {printf "%d %d\n", n, s}')
        have=$(find "$got" -type f -printf '%s\n' | awk '{n++; s += $1} END {printf "%d %d\n", n, s}')
        if [ "$want" != "$have" ]; then
            die "Kivrel extraction of $input differs from the input (files, bytes: $want vs $have)"
        fi
    else
        cmp -s "$input" "$got" || die "Kivrel extraction of $input differs from the input"
    fi
}

has_before() { [ -n "$BEFORE" ] && [[ " $BEFORE_MODES " == *" $1 "* ]]; }

thread_arg() { if [ "$1" = all ]; then echo 0; else echo "$1"; fi; }

run_dataset() {
    local ds=$1 input zst xzf sz tarf
    input=$(input_of "$ds")
    log "dataset $ds: $(describe "$ds")"
    printf '%s\t%s\t%s\n' "$ds" "$(raw_bytes "$input")" "$(file_count "$input")" >>"$WORK/datasets.tsv"
    mkdir -p "$OUT"

    local c_zstd=zstd_c_file x_zstd=zstd_x_file c_xz=xz_c_file x_xz=xz_x_file x_xzmt=xzmt_x_file ext=
    if is_tree "$ds"; then
        c_zstd=zstd_c_tree x_zstd=zstd_x_tree c_xz=xz_c_tree x_xz=xz_x_tree x_xzmt=xzmt_x_tree ext=.tar
    fi
    zst=$OUT/$ds$ext.zst xzf=$OUT/$ds$ext.xz sz=$OUT/$ds.7z tarf=$OUT/$ds.tar

    # Create: peers, then Kivrel's three modes with all cores (each next to its "before" run).
    CURRENT_OUTPUT=$zst measure "$ds" zstd create all "$zst" "$input" clean_output "$c_zstd" "$input" "$zst"
    CURRENT_OUTPUT=$xzf measure "$ds" xz create all "$xzf" "$input" clean_output "$c_xz" "$input" "$xzf"
    CURRENT_OUTPUT=$sz measure "$ds" 7z create all "$sz" "$input" clean_output sevenz_c "$input" "$sz"
    CURRENT_OUTPUT=$tarf measure "$ds" tar create all "$tarf" "$input" clean_output tar_c "$input" "$tarf"
    local mode
    for mode in fast max store; do
        if has_before "$mode"; then
            CURRENT_OUTPUT=$OUT/$ds-$mode-before.kiv measure "$ds" "kiv-$mode-before" create all \
                "$OUT/$ds-$mode-before.kiv" "$input" clean_output kiv_before_c "$input" "$OUT/$ds-$mode-before.kiv" "$mode" 0
        fi
        CURRENT_OUTPUT=$OUT/$ds-$mode.kiv measure "$ds" "kiv-$mode" create all "$OUT/$ds-$mode.kiv" "$input" \
            clean_output kiv_c "$input" "$OUT/$ds-$mode.kiv" "$mode" 0
    done

    # Extract: each archive just made.
    measure "$ds" zstd extract all - "$zst" clean_dest "$x_zstd" "$zst"
    measure "$ds" xz extract all - "$xzf" clean_dest "$x_xz" "$xzf"
    measure "$ds" xz-T0 extract all - "$xzf" clean_dest "$x_xzmt" "$xzf"
    measure "$ds" 7z extract all - "$sz" clean_dest sevenz_x "$sz"
    measure "$ds" tar extract all - "$tarf" clean_dest tar_x "$tarf"
    for mode in fast max store; do
        if has_before "$mode"; then
            measure "$ds" "kiv-$mode-before" extract all - "$OUT/$ds-$mode-before.kiv" clean_dest kiv_before_x \
                "$OUT/$ds-$mode-before.kiv" 0
            verify_kiv_extraction "$input"
        fi
        measure "$ds" "kiv-$mode" extract all - "$OUT/$ds-$mode.kiv" clean_dest kiv_x "$OUT/$ds-$mode.kiv" 0
        verify_kiv_extraction "$input"
    done
    rm -rf "$DEST"

    # Scaling of fast mode on the two kernel datasets.
    if [ "$ds" = a ] || [ "$ds" = b ]; then
        # "all" is recorded as the core count: the main rows above stay the ones the targets use.
        local t out label
        for t in $SCALING; do
            [ "$t" = all ] || [ "$t" -lt "$NPROC" ] || continue
            label=$t
            [ "$t" = all ] && label=$NPROC
            out=$OUT/$ds-scale.kiv
            CURRENT_OUTPUT=$out measure "$ds" kiv-fast create "$label" "$out" "$input" clean_output \
                kiv_c "$input" "$out" fast "$(thread_arg "$t")"
            measure "$ds" kiv-fast extract "$label" - "$out" clean_dest kiv_x "$out" "$(thread_arg "$t")"
        done
        rm -rf "$DEST" "$out"
    fi
}

# --- report ------------------------------------------------------------------------------------------

write_report() {
    local keep=
    [ -f "$RESULTS" ] && keep=$(awk 'found {print} /^<!-- notes below/ {found = 1}' "$RESULTS")
    python3 - "$TSV" "$WORK/datasets.tsv" "$NPROC" "$RESULTS" "$WORK/machine.txt" "$keep" <<'PY'
import os, sys
tsv, datasets_tsv, nproc, results, machine = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5]
keep = sys.argv[6] if len(sys.argv) > 6 else ""
MiB = 1 << 20
BLOCK = {"kiv-fast": 4 * MiB, "kiv-store": 4 * MiB, "kiv-max": 16 * MiB}
DESC = {
    "a": "(a) kernel source tree (linux-source-6.1, unpacked)",
    "b": "(b) kernel tarball decompressed, one large .tar file",
    "c": "(c) 1 GiB incompressible file (/dev/urandom)",
    "d": "(d) 100,000 small files (1 B..32 KiB; text, records, random)",
}
CMD = {
    ("zstd", "create", True): "tar -cf - | zstd -T0 -3", ("zstd", "extract", True): "zstd -d | tar -x",
    ("zstd", "create", False): "zstd -T0 -3", ("zstd", "extract", False): "zstd -d",
    ("xz", "create", True): "tar -cf - | xz -T0 -6", ("xz", "extract", True): "xz -d | tar -x",
    ("xz", "create", False): "xz -T0 -6", ("xz", "extract", False): "xz -d",
    ("xz-T0", "extract", True): "xz -d -T0 | tar -x (extra)", ("xz-T0", "extract", False): "xz -d -T0 (extra)",
    ("7z", "create", None): "7z a -mx=5", ("7z", "extract", None): "7z x",
    ("tar", "create", None): "tar -cf", ("tar", "extract", None): "tar -xf",
    ("kiv-fast", "create", None): "kiv a -m fast", ("kiv-fast", "extract", None): "kiv x (fast archive)",
    ("kiv-max", "create", None): "kiv a -m max", ("kiv-max", "extract", None): "kiv x (max archive)",
    ("kiv-store", "create", None): "kiv a -m store", ("kiv-store", "extract", None): "kiv x (store archive)",
}
MODES = ["kiv-fast", "kiv-max", "kiv-store"]
# The runs of the revision measured as "before" (KIVREL_BENCH_BEFORE) sit next to the current ones.
for mode in MODES:
    for op in ["create", "extract"]:
        CMD[(mode + "-before", op, None)] = CMD[(mode, op, None)] + " (before)"
TOOLS = ["zstd", "xz", "xz-T0", "7z", "tar"] + [t for mode in MODES for t in (mode + "-before", mode)]
# The peer that each mode's speed is judged against, for trees and for single files.
PEER = {"kiv-fast": "zstd", "kiv-max": "xz", "kiv-store": "tar"}

def command(tool, op, tree):
    return CMD.get((tool, op, tree)) or CMD.get((tool, op, None)) or f"{tool} {op}"

def cell(text):
    # A bare "|" would split a table cell, even inside a code span.
    return text.replace("|", "\\|")

rows = {}
for line in open(tsv):
    ds, tool, op, threads, ns, size, kib = line.rstrip("\n").split("\t")
    rows[(ds, tool, op, threads)] = (int(ns) / 1e9, int(size), int(kib) * 1024)
info = {}
for line in open(datasets_tsv):
    ds, raw, files = line.rstrip("\n").split("\t")
    info[ds] = (int(raw), int(files))
order = [ds for ds in "abcd" if ds in info]

def get(ds, tool, op, threads="all"):
    return rows.get((ds, tool, op, threads))

def eff_threads(threads):
    return nproc if threads == "all" else int(threads)

def threads_label(threads):
    return f"{threads} ({nproc})" if threads == "all" else threads

def limit(tool, threads):
    return (2 * eff_threads(threads) + 4) * BLOCK[tool] + 64 * MiB

def mb(x):
    return f"{x / MiB:,.0f}"

out = []
w = out.append
w("# Kivrel speed and memory benchmark")
w("")
w("Written by `bench/run.sh`; the text after the notes marker at the end is kept when it rewrites this file.")
w("")
w(open(machine).read().rstrip())
w("")
w("Method: every input is read once just before each timed run (warm page cache for all tools; the")
w("cache is not dropped) and `sync` runs before each run, untimed. Wall time is the whole command or")
w("pipeline; peak memory is GNU time's \"Maximum resident set size\", summed over the stages of a")
w(f"pipeline. Runs shorter than {os.environ.get('KIVREL_BENCH_SHORT', '10')} s are taken best of 2. Throughput is raw input bytes / wall time")
w("(MB = 10^6 bytes). Sizes are bytes of the archive file. \"all\" = every core (`-T0`, `-t 0`).")
w("Ratios are Kivrel / peer: a time ratio below 1 means Kivrel is faster, a size ratio below 1 means")
w("Kivrel's archive is smaller. The scaling series are runs of their own (the all-core row repeats the")
w("main run's settings); the tables per dataset and the targets use the main runs.")
w("")

for ds in order:
    raw, files = info[ds]
    tree = ds in "ad"
    w(f"## {DESC[ds]}")
    w("")
    w(f"{raw:,} raw bytes in {files:,} files.")
    w("")
    w("| tool | create s | create MB/s | size | size % of raw | create peak MiB | extract s | extract MB/s | extract peak MiB |")
    w("| --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |")
    for tool in TOOLS:
        c, x = get(ds, tool, "create"), get(ds, tool, "extract")
        if not c and not x:
            continue
        name = command(tool, "create", tree) if c else "(archive of xz -T0 -6)"
        if tool == "xz-T0":
            name = command(tool, "extract", tree)
        cells = [f"`{cell(name)}`"]
        cells += [f"{c[0]:.2f}", f"{raw / c[0] / 1e6:,.0f}", f"{c[1]:,}", f"{100 * c[1] / raw:.2f}", mb(c[2])] if c else ["", "", "", "", ""]
        cells += [f"{x[0]:.2f}", f"{raw / x[0] / 1e6:,.0f}", mb(x[2])] if x else ["", "", ""]
        w("| " + " | ".join(cells) + " |")
    w("")
    w("| Kivrel vs peer | create time ratio | size ratio | extract time ratio | extract speed-up |")
    w("| --- | ---: | ---: | ---: | ---: |")
    pairs = [("kiv-fast", "zstd"), ("kiv-max", "xz"), ("kiv-max", "xz-T0"), ("kiv-max", "7z"),
             ("kiv-fast", "7z"), ("kiv-store", "tar")]
    for kiv, peer in [(k + suffix, p) for k, p in pairs for suffix in ("-before", "")]:
        kc, kx, pc, px = get(ds, kiv, "create"), get(ds, kiv, "extract"), get(ds, peer, "create"), get(ds, peer, "extract")
        if not kx or not px:
            continue
        label = f"{command(kiv, 'create', tree)} vs `{command(peer, 'extract' if peer == 'xz-T0' else 'create', tree)}`"
        ct = f"{kc[0] / pc[0]:.2f}" if kc and pc else ""
        sr = f"{kc[1] / pc[1]:.4f}" if kc and pc else ""
        w(f"| `{cell(label.replace('`', ''))}` | {ct} | {sr} | {kx[0] / px[0]:.2f} | {px[0] / kx[0]:.2f}x |")
    w("")
    counts = sorted({int(t) for (d, tool, op, t) in rows if d == ds and tool == "kiv-fast" and t != "all"})
    scale = [(str(t), get(ds, "kiv-fast", "create", str(t)), get(ds, "kiv-fast", "extract", str(t)))
             for t in counts if get(ds, "kiv-fast", "create", str(t)) and get(ds, "kiv-fast", "extract", str(t))]
    if scale:
        base = scale[0]
        w(f"Scaling of `kiv -m fast` (speed-up against {base[0]} thread{'s' if base[0] != '1' else ''}; memory limit = (2 x threads + 4) x 4 MiB + 64 MiB):")
        w("")
        w("| threads | create s | create MB/s | speed-up | create peak MiB | extract s | extract MB/s | speed-up | extract peak MiB | limit MiB |")
        w("| --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |")
        for t, c, x in scale:
            label = f"{t} (all)" if int(t) == nproc else t
            w(f"| {label} | {c[0]:.2f} | {raw / c[0] / 1e6:,.0f} | {base[1][0] / c[0]:.2f} | {mb(c[2])} | "
              f"{x[0]:.2f} | {raw / x[0] / 1e6:,.0f} | {base[2][0] / x[0]:.2f} | {mb(x[2])} | {mb(limit('kiv-fast', t))} |")
        w("")

# The current tree against the revision measured as "before", both in this run.
compared = [(ds, mode) for ds in order for mode in MODES
            if get(ds, mode + "-before", "create") and get(ds, mode, "create")]
if compared:
    w("## Before and after, in this run")
    w("")
    w("Times in seconds with all cores; \"x peer\" is how many times faster than the peer named (above 1")
    w("means faster); after / before below 1 means the current tree is faster.")
    w("")
    w("| dataset | mode | op | peer | peer s | before s | after s | after / before | before x peer | after x peer |")
    w("| --- | --- | --- | --- | ---: | ---: | ---: | ---: | ---: | ---: |")
    for ds, mode in compared:
        tree = ds in "ad"
        for op in ["create", "extract"]:
            b, a, p = get(ds, mode + "-before", op), get(ds, mode, op), get(ds, PEER[mode], op)
            if not b or not a or not p:
                continue
            peer = cell(command(PEER[mode], op, tree))
            w(f"| {ds} | {mode[4:]} | {op} | `{peer}` | {p[0]:.2f} | {b[0]:.2f} | {a[0]:.2f} | {a[0] / b[0]:.2f} | "
              f"{p[0] / b[0]:.2f}x | {p[0] / a[0]:.2f}x |")
    w("")

# Targets.
w("## Targets of the issue")
w("")
w(f"This machine has {nproc} cores, so the targets apply{'' if nproc >= 8 else ' only partly (they are stated for 8 or more cores)'}.")
w("")

def verdict(ok):
    return "**met**" if ok else "**MISSED**"

lines = []
def target(title, checks):
    lines.append(f"### {title}")
    lines.append("")
    for ok, text in checks:
        lines.append(f"- {verdict(ok)}: {text}")
    lines.append("")

def fmt_t(r):
    return f"{r[0]:.2f} s"

checks = []
for ds in order:
    k, p = get(ds, "kiv-fast", "create"), get(ds, "zstd", "create")
    if k and p:
        fast_ok, size_ok = k[0] <= p[0], k[1] <= 1.03 * p[1]
        checks.append((fast_ok and size_ok,
            f"{ds}: {fmt_t(k)} vs {fmt_t(p)} (ratio {k[0] / p[0]:.2f}, needs <= 1); size {k[1]:,} vs {p[1]:,} "
            f"(ratio {k[1] / p[1]:.4f}, needs <= 1.03)" + ("" if fast_ok else "; slower than zstd")
            + ("" if size_ok else "; output too large")))
target("Fast mode creates at least as fast as zstd -T0 -3, output within 3%", checks)

checks = []
k, p = get("b", "kiv-fast", "extract"), get("b", "zstd", "extract")
if k and p:
    checks.append((k[0] * 3 <= p[0], f"b: {fmt_t(k)} vs `zstd -d` {fmt_t(p)}: {p[0] / k[0]:.2f}x faster, needs >= 3x"))
k, p = get("a", "kiv-fast", "extract"), get("a", "zstd", "extract")
if k and p:
    checks.append((k[0] <= p[0], f"a: {fmt_t(k)} vs `zstd -d | tar -x` {fmt_t(p)} (ratio {k[0] / p[0]:.2f}, needs <= 1)"))
target("Fast mode extracts (b) at least 3x faster than zstd -d, and (a) no slower than zstd -d | tar x", checks)

checks = []
for ds in order:
    k, p = get(ds, "kiv-max", "create"), get(ds, "xz", "create")
    if k and p:
        fast_ok, size_ok = k[0] <= p[0], k[1] <= 1.02 * p[1]
        checks.append((fast_ok and size_ok,
            f"{ds} create: {fmt_t(k)} vs {fmt_t(p)} (ratio {k[0] / p[0]:.2f}, needs <= 1); size {k[1]:,} vs {p[1]:,} "
            f"(ratio {k[1] / p[1]:.4f}, needs <= 1.02)" + ("" if fast_ok else "; slower than xz")
            + ("" if size_ok else "; output too large")))
for ds in order:
    k, p = get(ds, "kiv-max", "extract"), get(ds, "xz", "extract")
    if k and p:
        checks.append((k[0] * 3 <= p[0], f"{ds} extract: {fmt_t(k)} vs `xz -d` {fmt_t(p)}: {p[0] / k[0]:.2f}x faster, needs >= 3x"))
target("Max mode creates at least as fast as xz -T0 -6 within 2% of its size, and extracts >= 3x faster than xz -d", checks)

checks = []
for ds in order:
    for op in ["create", "extract"]:
        k, p = get(ds, "kiv-store", op), get(ds, "tar", op)
        if k and p:
            checks.append((k[0] <= 1.2 * p[0], f"{ds} {op}: {fmt_t(k)} vs tar {fmt_t(p)} (ratio {k[0] / p[0]:.2f}, needs <= 1.20)"))
target("Store mode within 20% of plain tar both ways", checks)

checks = []
for (ds, tool, op, threads), r in sorted(rows.items()):
    if tool in BLOCK:
        lim = limit(tool, threads)
        checks.append((r[2] <= lim, f"{ds} {tool} {op} threads {threads_label(threads)}: {mb(r[2])} MiB, limit {mb(lim)} MiB"))
failed = [c for c in checks if not c[0]]
summary = [(not failed, f"{len(checks) - len(failed)} of {len(checks)} Kivrel runs within (2 x threads + 4) x block size + 64 MiB")]
target("Peak memory within (2 x threads + 4) x block size + 64 MiB", summary + failed)
out += lines

w("<!-- notes below this line are kept when bench/run.sh rewrites the file -->")
if keep.strip():
    w(keep.rstrip("\n"))
open(results, "w").write("\n".join(out) + "\n")
PY
    log "wrote $RESULTS"
}

machine_info() {
    {
        echo "- Date: $(date -u '+%Y-%m-%d %H:%M UTC')"
        echo "- Cores (nproc): $NPROC; CPU: $(lscpu | awk -F': +' '/Model name/ {print $2; exit}')"
        echo "- Load average at the start (other work on the machine skews timings): $(cut -d" " -f1-3 /proc/loadavg)"
        echo "- Memory: $(free -g | awk '/^Mem:/ {print $2}') GiB; file system of the work folder: $(findmnt -n -o FSTYPE -T "$WORK")"
        echo "- Kivrel: commit $(git -C "$REPO" rev-parse --short HEAD 2>/dev/null || echo unknown)," \
            "$(git -C "$REPO" status --porcelain -- core cli 2>/dev/null | wc -l) files changed in core/ and cli/ on top; Release build"
        if [ -n "$BEFORE" ]; then
            echo "- Before: commit $(git -C "$REPO" rev-parse --short "$BEFORE") ($BEFORE), built the same way and run" \
                "in the same run (modes: $BEFORE_MODES)"
        fi
        echo "- Peers: $(zstd -V | sed 's/^\*\*\* //; s/,.*//'); xz $(xz -V | awk 'NR == 1 {print $4}');" \
            "$(7z 2>/dev/null | awk '/p7zip Version/ {print "p7zip " $3; exit}'); GNU tar $(tar --version | awk 'NR == 1 {print $4}')"
    } >"$WORK/machine.txt"
}

# --- main --------------------------------------------------------------------------------------------

mkdir -p "$LOGS"
if [ "$ACTION" = report ]; then
    [ -f "$TSV" ] || die "no measurements in $TSV yet"
    write_report
    exit 0
fi

install_missing linux-source-6.1 time zstd xz-utils p7zip-full tar python3 cmake ninja-build g++
build_kiv "$REPO" "$BUILD" "$LOGS/build.log"
build_before
prepare_data
[ "$ACTION" = prepare ] && exit 0

machine_info
: >"$TSV"
: >"$WORK/datasets.tsv"
for ds in $DATASETS; do
    run_dataset "$ds"
done
rm -rf "$OUT" "$DEST" "$MEAS"
write_report
