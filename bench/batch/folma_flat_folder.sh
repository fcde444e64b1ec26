#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a folder's size costs FOLMA: N short memos in one folder against the
# same N memos in folders of 50 (N/50 subfolders of one folder), interleaved
# (bench/interleave.py: A B A B, each on a fresh tree). One row per N; a
# ratio of 1 means a document costs the same whatever its folder holds.
#
#   bench/batch/folma_flat_folder.sh [build-dir] [pairs] [sizes...]
#   (default: build-bench, 3, 50 200 800 3200)
# With FIGURE=cpu the figure compared is the CPU time (user and system) of
# FOLMA and every program it ran, which a loaded machine disturbs less than
# the time on the clock.
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build-bench}
pairs=${2:-3}
shift $(($# < 2 ? $# : 2))
sizes=${*:-50 200 800 3200}
interleave="$PWD/bench/interleave.py"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKIT_SANITIZE=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
kit="$PWD/$build/kit"
for p in FOLMA DOCPAK BASE.DAT DOCTT040.DAT COMMAND; do
  [ -e "$kit/$p" ] || { echo "not built: $p" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# memos FIRST..LAST into DIR
memos() {
  local dir=$1 first=$2 last=$3 i
  mkdir -p "$dir"
  for ((i = first; i <= last; i++)); do printf 'memo %d\r\n' "$i" >"$dir/$(printf 'M%05d' "$i").TXT"; done
}
make_flat() { memos "$work/flat" 1 "$n"; }
make_split() {
  local i
  mkdir -p "$work/split"
  for ((i = 1; i <= n; i += 50)); do memos "$work/split/$(printf 'D%04d' $((i / 50)))" "$i" $((i + 49 < n ? i + 49 : n)); done
}
folma() {
  if [ "${FIGURE:-}" = cpu ]; then
    /usr/bin/time -f '%U %S' -o "$work/cpu" "$kit/FOLMA" "$1" >/dev/null 2>&1
    awk '{ print $1 + $2 }' "$work/cpu"
  else
    "$kit/FOLMA" "$1" >/dev/null 2>&1
  fi
}
run_flat() { folma "$work/flat"; }
run_split() { folma "$work/split"; }
own=()
[ "${FIGURE:-}" = cpu ] && own=(--own-figures)
export kit work FIGURE
export -f memos make_flat make_split folma run_flat run_split
cd "$work"
for n in $sizes; do
  export n
  "$interleave" "${own[@]}" --pairs "$pairs" --row "$n memos" \
    --prepare-a 'rm -rf "$work/flat" && make_flat' \
    --prepare-b 'rm -rf "$work/split" && make_split' \
    "one folder" run_flat "folders of 50" run_split
done
