#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# FOLMA on one folder of many short memos (the kit's own fixture, no corpus),
# against the loop a user would write instead (DOCPAK on each), interleaved
# (bench/interleave.py: A B A B, each on a fresh folder). One row per folder
# size: what a document costs as its folder fills with documents and add-ins.
#
#   bench/batch/folma_big_folder.sh [build-dir] [pairs] [sizes...]
#   (default: build-bench, 3, 100 1000)
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build-bench}
pairs=${2:-3}
shift $(($# < 2 ? $# : 2))
sizes=${*:-100 1000}
interleave="$PWD/bench/interleave.py"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKIT_SANITIZE=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
kit="$PWD/$build/kit"
for p in FOLMA DOCPAK BASE.DAT DOCTT040.DAT; do
  [ -e "$kit/$p" ] || { echo "not built: $p" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

make_folder() {
  local dir=$1 n=$2 i
  mkdir -p "$dir"
  for ((i = 1; i <= n; i++)); do printf 'memo %d\r\n' "$i" >"$dir/$(printf 'M%05d' "$i").TXT"; done
}
run_folma() { "$kit/FOLMA" "$work/folma" >/dev/null 2>&1; }
run_loop() { for f in "$work/loop"/*.TXT; do "$kit/DOCPAK" "$f" >/dev/null 2>&1; done; }
export kit work
export -f make_folder run_folma run_loop
cd "$work"
for n in $sizes; do
  export n
  "$interleave" --pairs "$pairs" --row "$n memos in one folder" \
    --prepare-a 'rm -rf "$work/folma" && make_folder "$work/folma" "$n"' \
    --prepare-b 'rm -rf "$work/loop" && make_folder "$work/loop" "$n"' \
    FOLMA run_folma "DOCPAK in a loop" run_loop
done
