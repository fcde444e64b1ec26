#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# FOLMA of two builds of the kit on a folder such as people keep (made by
# bench/batch/make_user_folder.py: phone photos, screenshots, saved pages with
# their _files, PDFs, DOCX, Markdown notes, a 3 MB log, memos; no corpus):
# first the add-ins each build makes of it and their time on the line at 38400
# bit/s (as adi-inspect --html of the second build reckons it, for both), then
# FOLMA's making time, interleaved (bench/interleave.py: A B A B, each on a
# fresh copy of the folder).
#
#   bench/batch/user_folder.sh BUILD_A BUILD_B [PAIRS]
#
# BUILD_A and BUILD_B are build folders (kit/ and tools/inspector/ in them),
# for instance main before a change, built in a folder of its own:
#   git archive 474e8a5 | tar -x -C /tmp/before
#   cmake -S /tmp/before -B /tmp/before/build-bench -DCMAKE_BUILD_TYPE=Release \
#         -DKIT_SANITIZE=OFF -DKIT_TESTS=OFF && cmake --build /tmp/before/build-bench -j
# and this tree's build-bench made the same way.
set -eu
cd "$(dirname "$0")/../.."
a=$(cd "$1" && pwd)
b=$(cd "$2" && pwd)
pairs=${3:-5}
inspect="$b/tools/inspector/adi-inspect"
for kit in "$a/kit" "$b/kit"; do
  [ -x "$kit/FOLMA" ] || { echo "not built: $kit/FOLMA" >&2; exit 1; }
done
[ -x "$inspect" ] || { echo "not built: $inspect" >&2; exit 1; }
interleave="$PWD/bench/interleave.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench/batch/make_user_folder.py "$work/folder"
files=$(find "$work/folder" -type f | wc -l)

echo "A: $a, B: $b; a folder of $files files"
echo
echo "| build | documents read | add-ins | bytes | time on the line at 38400 bit/s |"
echo "|---|---|---|---|---|"
declare -A seconds
for side in A B; do
  build=$a
  [ "$side" = B ] && build=$b
  rm -rf "$work/run" && cp -r "$work/folder" "$work/run"
  "$build/kit/FOLMA" "$work/run" >/dev/null 2>"$work/err" || true
  read_line=$(grep -E '^[0-9]+ documents? read' "$work/err" | tail -1)
  "$inspect" --html "$work/run" "$work/page.html" >/dev/null 2>&1
  summary=$(grep -o '<p class="summary">[^<]*' "$work/page.html" | sed 's/<p class="summary">//')
  count=$(echo "$summary" | sed -E 's/^([0-9,]+) add-ins?, .*/\1/')
  bytes=$(echo "$summary" | sed -E 's/^[^,]*, ([0-9,]+) bytes.*/\1/')
  time=$(echo "$summary" | sed -E 's/.*about (.*) to send.*/\1/')
  seconds[$side]=$(echo "$time" | awk '{s = 0; for (i = 1; i < NF; i += 2) s += $i * ($(i + 1) == "min" ? 60 : 1); print s}')
  echo "| $side | ${read_line%%,*} | $count | $bytes | $time |"
done
awk -v a="${seconds[A]}" -v b="${seconds[B]}" 'BEGIN { printf "\ntime on the line, B / A: %.2f\n\n", b / a }'

run_folma() { "$kit/FOLMA" "$work/run" >/dev/null 2>&1 || true; }
run_a() { kit="$a/kit" run_folma; }
run_b() { kit="$b/kit" run_folma; }
fresh() { rm -rf "$work/run" && cp -r "$work/folder" "$work/run"; }
export a b work
export -f run_folma run_a run_b fresh
echo "| task | A: median (spread), peak memory | B | A / B: median (spread) |"
echo "|---|---|---|---|"
"$interleave" --pairs "$pairs" --row "FOLMA on the folder, making time" --prepare-a fresh --prepare-b fresh \
  A run_a B run_b | sed "s|$work/||g"
