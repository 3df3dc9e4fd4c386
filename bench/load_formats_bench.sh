#!/usr/bin/env bash
# Whole-process speed of a QUIL download run that loads a 2 MiB image, next to
# srec_cat and objcopy converting the same files to binary.
#
#   bash bench/load_formats_bench.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR holds the Linux program `quil` (default: build). RUNS is the
# number of timed runs per command after one warm-up run (default: 9).
#
# In a scratch directory of its own the script
#   - makes a 2 MiB pseudo-random binary (fixed seed, so every run of the
#     script measures the same bytes),
#   - converts it to Intel Hex (objcopy -O ihex; above 1 MB this needs
#     extended linear address records), Motorola S3 (objcopy -O srec
#     --srec-forceS3) and hex text (od, 16 bytes a line),
#   - writes a QUIL.SET whose setups 0 to 3 are 27040, 4x1, Offset 0,
#     CacheMode Update, PortSetting Off, with FileType Intel, Motorola, Hex
#     and Binary, so that `quil FILE N` loads FILE with setup N and ends
#     without downloading (QUIL.BIN stays from run to run, as in daily use),
#   - checks once that QUIL.BIN equals the binary after each format,
#   - times whole processes: `quil FILE N` for each format and the binary,
#     `srec_cat FILE -intel|-motorola -o out.bin -binary` and
#     `objcopy -I ihex|srec -O binary FILE out.bin`,
# and prints for each command the median wall time and the input rate
# (MB/s of input file), then the ratios QUIL/srec_cat and QUIL/objcopy of
# the median times (below 1 means QUIL is faster). Tools that are missing
# are left out. Times are wall-clock times of whole processes measured with
# date +%s%N; the machine should be otherwise idle.
set -euo pipefail

build_dir=${1:-build}
runs=${2:-9}
quil=$(realpath "$build_dir/quil")
[[ -x $quil ]] || { echo "no program at $quil" >&2; exit 2; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

python3 - <<'PY'
import random, struct
r = random.Random(27040)
open("image.bin", "wb").write(r.randbytes(2 * 1024 * 1024))
def setup(file_type):
    # RomType 27040, SetSplit 4x1, FileType, Offset 0 (3 bytes),
    # CacheMode Update, PortSetting Off, FastDelays Off.
    return bytes([0, 5, file_type, 0, 0, 0, 0, 4, 0])
block = b"".join(setup(t) for t in (0, 1, 2, 3)) + setup(0) * 6 + bytes([0, 0])
assert len(block) == 92
open("QUIL.SET", "wb").write(block)
PY
objcopy -I binary -O ihex image.bin image.hex
objcopy -I binary -O srec --srec-forceS3 image.bin image.s3
od -An -tx1 -v image.bin > image.txt

have() { command -v "$1" >/dev/null 2>&1; }

# Median wall time in nanoseconds of `runs` runs of the command, after one
# warm-up run; the command's output is discarded.
median_ns() {
    "$@" >/dev/null 2>&1 || true
    local times=() start end
    for ((i = 0; i < runs; i++)); do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1 || true
        end=$(date +%s%N)
        times+=($((end - start)))
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

declare -A median
report() {  # name input-file command...
    local name=$1 input=$2
    shift 2
    local ns
    ns=$(median_ns "$@")
    median[$name]=$ns
    local size
    size=$(stat -c %s "$input")
    awk -v n="$name" -v ns="$ns" -v size="$size" \
        'BEGIN { printf "%-22s %9.2f ms  %8.1f MB/s\n", n, ns / 1e6, size / (ns / 1e9) / 1e6 }'
}
ratio() {  # label a b
    [[ -n ${median[$2]:-} && -n ${median[$3]:-} ]] || return 0
    awk -v l="$1" -v a="${median[$2]}" -v b="${median[$3]}" 'BEGIN { printf "%-34s %6.3f\n", l, a / b }'
}

# One checked load per format before timing.
for load in "image.hex 0" "image.s3 1" "image.txt 2" "image.bin 3"; do
    set -- $load
    rm -f QUIL.BIN
    "$quil" "$1" "$2" >/dev/null 2>&1 || { echo "quil $1 $2 failed" >&2; exit 1; }
    cmp -s QUIL.BIN image.bin || { echo "QUIL.BIN differs from the image after $1" >&2; exit 1; }
done

echo "input: image.hex $(stat -c %s image.hex) bytes, image.s3 $(stat -c %s image.s3) bytes," \
     "image.txt $(stat -c %s image.txt) bytes, image.bin $(stat -c %s image.bin) bytes; $runs runs each"
report "quil intel" image.hex "$quil" image.hex 0
report "quil motorola S3" image.s3 "$quil" image.s3 1
report "quil hex text" image.txt "$quil" image.txt 2
report "quil binary" image.bin "$quil" image.bin 3
if have srec_cat; then
    report "srec_cat intel" image.hex srec_cat image.hex -intel -o out.bin -binary
    report "srec_cat motorola S3" image.s3 srec_cat image.s3 -motorola -o out.bin -binary
fi
report "objcopy intel" image.hex objcopy -I ihex -O binary image.hex out.bin
report "objcopy motorola S3" image.s3 objcopy -I srec -O binary image.s3 out.bin

echo "time ratios (below 1: QUIL faster)"
ratio "quil/srec_cat intel" "quil intel" "srec_cat intel"
ratio "quil/srec_cat motorola S3" "quil motorola S3" "srec_cat motorola S3"
ratio "quil/objcopy intel" "quil intel" "objcopy intel"
ratio "quil/objcopy motorola S3" "quil motorola S3" "objcopy motorola S3"
