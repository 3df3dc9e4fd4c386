#!/usr/bin/env bash
# How long QUIL.EXE takes in DOSBox to load a 512 KB image, from Intel Hex
# and from binary, as emulated instructions per input byte: the figure to
# improve on for old PCs.
#
#   bash bench/dos_load_bench.sh [BUILD_DIR] [RUNS] [CYCLES]
#
# BUILD_DIR holds dos/QUIL.EXE and tests/dos/programs/TICKS.COM (default:
# build). RUNS is the number of timed runs of each file (default: 10);
# CYCLES the fixed DOSBox speed in instructions per emulated millisecond
# (default: 20000).
#
# In a scratch directory of its own the script
#   - makes a 512 KB pseudo-random binary (fixed seed) and its Intel Hex
#     form (objcopy -O ihex, 16 data bytes a record, extended linear address
#     records above 64 KB), an empty binary and an Intel Hex file holding
#     only the end record,
#   - writes a QUIL.SET whose setup 0 is 27040, 1x1, Offset 0, FileType
#     Intel, CacheMode Update, PortSetting Off, and setup 3 the same with
#     FileType Binary, so `QUIL FILE 0` or `QUIL FILE 3` loads FILE into the
#     existing QUIL.BIN and ends without downloading,
#   - runs in one DOSBox start (headless, cycles=fixed CYCLES): one warm-up
#     run that makes QUIL.BIN, then RUNS runs in a row of each of the empty
#     Intel file, the Intel image, the empty binary and the binary image,
#     each row between two calls of TICKS.COM, which prints the BIOS tick
#     count (18.2065 ticks per emulated second),
#   - checks that QUIL.BIN equals the image after the last run,
# and prints for each file the mean emulated time of a run, and for each
# image its time minus the empty run's as milliseconds, instructions
# (milliseconds x CYCLES) per input byte and per image byte. Emulated time
# does not depend on the host's speed; the tick count's resolution is
# 55 ms, so a row of RUNS runs measures a run to 55 / RUNS ms. DOSBox's
# DOS file calls take no emulated time: the figure is the program's own
# work, without the disk.
set -euo pipefail

build_dir=${1:-build}
runs=${2:-10}
cycles=${3:-20000}
exe=$(realpath "$build_dir/dos/QUIL.EXE")
ticks=$(realpath "$build_dir/tests/dos/programs/TICKS.COM")
[[ -f $exe ]] || { echo "no QUIL.EXE at $exe" >&2; exit 2; }
[[ -f $ticks ]] || { echo "no TICKS.COM at $ticks" >&2; exit 2; }
command -v dosbox >/dev/null || { echo "dosbox is not installed" >&2; exit 2; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/C" "$scratch/home"
cd "$scratch/C"
cp "$exe" QUIL.EXE
cp "$ticks" TICKS.COM

python3 - <<'PY'
import random
r = random.Random(27040)
open("IMAGE.BIN", "wb").write(r.randbytes(512 * 1024))
open("EMPTY.BIN", "wb").close()
open("EMPTY.HEX", "w", newline="").write(":00000001FF\r\n")
def setup(file_type):
    # RomType 27040, SetSplit 1x1, FileType, Offset 0 (3 bytes),
    # CacheMode Update, PortSetting Off, FastDelays Off.
    return bytes([0, 0, file_type, 0, 0, 0, 0, 4, 0])
block = setup(0) + setup(0) * 2 + setup(3) + setup(0) * 6 + bytes([0, 0])
assert len(block) == 92
open("QUIL.SET", "wb").write(block)
PY
objcopy -I binary -O ihex IMAGE.BIN IMAGE.HEX

files=(EMPTY.HEX:0 IMAGE.HEX:0 EMPTY.BIN:3 IMAGE.BIN:3)
{
  printf '@ECHO OFF\r\n'
  printf 'C:\\QUIL.EXE EMPTY.BIN 3 >NUL\r\n'
  for entry in "${files[@]}"; do
    file=${entry%:*}; setup=${entry#*:}
    name=${file%.*}${file#*.}
    printf 'C:\\TICKS.COM >>%s.T\r\n' "${name:0:8}"
    for ((run = 0; run < runs; ++run)); do
      printf 'C:\\QUIL.EXE %s %s >NUL\r\n' "$file" "$setup"
    done
    printf 'C:\\TICKS.COM >>%s.T\r\n' "${name:0:8}"
  done
} > RUN.BAT
cat > ../dosbox.conf <<CONF
[sdl]
fullscreen=false
[dosbox]
machine=svga_s3
memsize=16
[cpu]
core=normal
cycles=fixed $cycles
[mixer]
nosound=true
[speaker]
pcspeaker=false
[autoexec]
mount c "$scratch/C"
c:
call C:\\RUN.BAT
exit
CONF
HOME="$scratch/home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  timeout 1200 dosbox -conf ../dosbox.conf -noconsole >/dev/null 2>&1
cmp -s QUIL.BIN IMAGE.BIN || { echo "QUIL.BIN does not hold the image after the runs" >&2; exit 1; }

python3 - "$cycles" "$runs" <<'PY'
import os, sys
cycles = int(sys.argv[1])
tick_ms = 1000 / 18.2065
runs = int(sys.argv[2])
def mean_ms(name):
    first, last = (int(line, 16) for line in open(name + ".T").read().split())
    return (last - first) / runs * tick_ms, runs
print(f"QUIL.EXE in DOSBox, cycles=fixed {cycles}: 512 KB image, PortSetting Off, CacheMode Update")
for empty, image, file in (("EMPTYHEX", "IMAGEHEX", "IMAGE.HEX"), ("EMPTYBIN", "IMAGEBIN", "IMAGE.BIN")):
    empty_ms, n = mean_ms(empty)
    image_ms, _ = mean_ms(image)
    size = os.path.getsize(file)
    net = image_ms - empty_ms
    print(f"{file:10} {size:8} bytes: run {image_ms:8.0f} ms, empty run {empty_ms:5.0f} ms, "
          f"net {net:8.0f} ms = {net * cycles / size:6.1f} instructions per input byte, "
          f"{net * cycles / (512 * 1024):6.1f} per image byte (mean of {n})")
PY
