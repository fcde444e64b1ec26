#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# veskan sync against the organiser simulator paced at 38400 bit/s (10 bits a
# byte both ways, as the cable), on a folder of DOCS memos of one add-in each:
#   1. the first sync of the folder against FOLMA_TX on the same folder, the
#      kit's older way, interleaved (bench/interleave.py, A B A B, each on a
#      fresh copy, a fresh record and a fresh simulator);
#   2. a second sync of the unchanged folder against that first sync (the
#      median of step 1): the record says the organiser holds everything, and
#      nothing goes over the line;
#   3. a sync after one document changed against the wire time of that
#      document's add-ins alone: the bytes of their data phases, as the
#      simulator counts them, at 3840 bytes/s.
# Each prints one Markdown row.
#
#   bench/sync/veskan_sync.sh [BUILD_DIR] [DOCS] [PAIRS]   (default: build, 25, 2)
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build}
docs=${2:-25}
pairs=${3:-2}
interleave="$PWD/bench/interleave.py"
kit="$PWD/$build/kit"
orgsim="$PWD/$build/tools/orgsim"
for program in "$kit/veskan" "$kit/FOLMA_TX" "$kit/TELSO" "$orgsim"; do
  [ -x "$program" ] || { echo "no $program: build the kit in $build first" >&2; exit 1; }
done

. scripts/simulator.sh
export KIT_DEVICE_REGISTRY="$work/devices"
unset COMSPEC

# A folder of memos, each a little text that makes one add-in.
make_folder() {
  local dir=$1 i
  rm -rf "$dir"
  mkdir -p "$dir"
  for ((i = 1; i <= docs; i++)); do
    for ((l = 1; l <= 40; l++)); do printf 'memo %d, line %d: things to do this week\r\n' "$i" "$l"; done \
      >"$dir/memo$(printf '%02d' "$i").txt"
  done
}

# paced_simulator DIR: a paced simulator storing into DIR, its account in
# DIR/sim.log; $port names its line.
paced_simulator() {
  rm -rf "$1"
  mkdir -p "$1"
  start_simulator "$1/sim.log" --uploads=0 --pace --out="$1"
}
received() { find "$1" -name 'received-*.adi' | wc -l; }

run_veskan() {
  rm -rf "$work/state" "$work/cache"
  paced_simulator "$work/sim-veskan"
  (cd "$work/a" && "$kit/veskan" sync --port "$port" docs >/dev/null)
  stop_simulator
  [ "$(received "$work/sim-veskan")" -eq "$docs" ] || { echo "veskan: not every add-in arrived" >&2; exit 1; }
}
run_folma_tx() {
  paced_simulator "$work/sim-folma"
  (cd "$work/b" && KOMDRV_PORT="$port" "$kit/FOLMA_TX" docs >/dev/null 2>&1)
  stop_simulator
  [ "$(received "$work/sim-folma")" -eq "$docs" ] || { echo "FOLMA_TX: not every add-in arrived" >&2; exit 1; }
}
export work kit orgsim docs sim
export -f make_folder start_simulator paced_simulator stop_simulator received run_veskan run_folma_tx

cd "$work"
first=$("$interleave" --pairs "$pairs" --warmup 0 --row "first sync of $docs memos, paced at 38400 bit/s" \
  --prepare-a 'make_folder "$work/a/docs"' --prepare-b 'make_folder "$work/b/docs"' \
  "veskan sync" run_veskan "FOLMA_TX" run_folma_tx)
echo "$first"
first_seconds=$(sed -n 's/^| [^|]* | veskan sync: \([0-9.]*\) s.*/\1/p' <<<"$first")

# The record and the folder of the last first sync stay; each second sync
# finds every document unchanged.
paced_simulator "$work/sim-second"
times=()
for _ in $(seq 5); do
  start=$(date +%s%N)
  (cd "$work/a" && "$kit/veskan" sync --port "$port" docs >"$work/second.out")
  times+=($(( $(date +%s%N) - start )))
  grep -q "^0 sent, $docs already on the organiser, 0 failed" "$work/second.out" ||
    { echo "the second sync found something to send:" >&2; cat "$work/second.out" >&2; exit 1; }
done
[ "$(received "$work/sim-second")" -eq 0 ] || { echo "the second sync sent something" >&2; exit 1; }
stop_simulator
median_ns=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)
printf '| second sync of the unchanged folder (median of 5) / the first | %.3f s / %s s | %.5f |\n' \
  "$(bc -l <<<"$median_ns / 1000000000")" "$first_seconds" "$(bc -l <<<"$median_ns / 1000000000 / $first_seconds")"

# One document changed: its one add-in goes, nothing else.
printf 'memo 7, changed\r\n' >>"$work/a/docs/memo07.txt"
paced_simulator "$work/sim-changed"
start=$(date +%s%N)
(cd "$work/a" && "$kit/veskan" sync --port "$port" docs >/dev/null)
run_ns=$(( $(date +%s%N) - start ))
stop_simulator
[ "$(received "$work/sim-changed")" -eq 1 ] || { echo "the changed document did not go alone" >&2; exit 1; }
wire_bytes=$(sed -n 's/^orgsim: upload [0-9]*: data: \([0-9]*\) wire bytes.*/\1/p' "$work/sim-changed/sim.log" |
  paste -sd+ | bc)
wire_seconds=$(bc -l <<<"$wire_bytes / 3840")
printf '| sync after one memo changed / the wire time of its add-in alone (%s bytes) | %.2f s / %.2f s | %.3f |\n' \
  "$wire_bytes" "$(bc -l <<<"$run_ns / 1000000000")" "$wire_seconds" \
  "$(bc -l <<<"$run_ns / 1000000000 / $wire_seconds")"
