#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The cost of TELSO's load-upload-unload cycle: FILES add-ins sent by one
# `TELSO *.ADI` (ADDDRV, TELSOP and DELDRV, once per file)
# against the same files sent by a loop of `TELSOD -dPORT FILE`, the stand-alone
# uploader a user would run instead, and by a loop of `TELSOP -dPORT FILE`, the
# upload without the driver around it; each against the organiser simulator
# over a pseudo-terminal, unpaced. TELSO runs interleaved with each of the others
# (bench/interleave.py: A B A B, median and spread of each side and of the ratio
# of each pair); each prints one Markdown row.
# TELSOD gets a simulator of its own for every file: it does not wait for the
# answer to its leave-taking, so a simulator kept between two TELSOD runs could
# hand that answer to the next one. Only TELSOD's own run is timed.
#
#   bench/chain/chain_cycle.sh [BUILD_DIR] [FILES] [BYTES] [PAIRS]
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build}
files=${2:-20}
bytes=${3:-4096}
pairs=${4:-5}
kit="$PWD/$build/kit"
orgsim="$PWD/$build/tools/orgsim"

for program in "$kit/TELSO" "$kit/TELSOP" "$kit/TELSOD" "$kit/COMMAND" "$kit/ADDDRV" "$orgsim"; do
  [ -x "$program" ] || { echo "no $program: build the kit in $build first" >&2; exit 1; }
done

. scripts/simulator.sh
export KIT_DEVICE_REGISTRY="$work/devices"
unset COMSPEC
mkdir "$work/addins"
for n in $(seq -w "$files"); do head -c "$bytes" /dev/urandom >"$work/addins/F$n.ADI"; done

# raw_simulator UPLOADS: a simulator that serves that many uploads (0: any),
# taking the random files as they are.
raw_simulator() { start_simulator "$work/sim.log" --raw --uploads="$1" --out="$work/received"; }
# check_received N: the simulator stored N files.
check_received() {
  local got
  got=$(find "$work/received" -name 'received-*.adi' | wc -l)
  [ "$got" -eq "$1" ] || { echo "only $got of $1 files arrived" >&2; exit 1; }
}
now() { date +%s%N; }

seconds() { echo "scale=6; ($2 - $1) / 1000000000" | bc; }

# Each side prints the seconds of its uploads (not the simulator's start) last.
run_telso() {
  rm -rf "$work/received" && mkdir "$work/received"
  raw_simulator 0
  local t0 t1
  t0=$(now)
  KOMDRV_PORT="$port" "$kit/TELSO" "$work/addins/*.ADI" >/dev/null
  t1=$(now)
  stop_simulator
  check_received "$files"
  seconds "$t0" "$t1"
}
run_telsop() {
  rm -rf "$work/received" && mkdir "$work/received"
  raw_simulator 0
  local t0 t1 f
  t0=$(now)
  for f in "$work"/addins/*.ADI; do "$kit/TELSOP" "-d$port" "$f" >/dev/null; done
  t1=$(now)
  stop_simulator
  check_received "$files"
  seconds "$t0" "$t1"
}
run_telsod() {
  local total=0 t0 t1 f
  for f in "$work"/addins/*.ADI; do
    rm -rf "$work/received" && mkdir "$work/received"
    raw_simulator 1
    t0=$(now)
    "$kit/TELSOD" "-d$port" "$f" >/dev/null
    t1=$(now)
    wait "$sim"
    sim=
    check_received 1
    total=$((total + t1 - t0))
  done
  seconds 0 "$total"
}
export work kit orgsim files
export -f start_simulator raw_simulator stop_simulator check_received now seconds run_telso run_telsop run_telsod
"$PWD/bench/interleave.py" --own-figures --pairs "$pairs" --row "$files add-ins of $bytes bytes" \
  "TELSO" run_telso "TELSOD -dPORT, a loop" run_telsod
"$PWD/bench/interleave.py" --own-figures --pairs "$pairs" --row "$files add-ins of $bytes bytes" \
  "TELSO" run_telso "TELSOP -dPORT, a loop" run_telsop
