#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# FOLMA over a tree of 200 mixed documents (copies of the corpus: text, HTML,
# BMP, GIF, JPEG, 50 to a folder in 4 folders), against a shell script that runs
# the same converters and creators on the same files directly, interleaved
# (bench/interleave.py: A B A B, each on a fresh tree; median and spread of each
# side and of the ratio of each pair). Prints that row, the command lines FOLMA
# runs, and the share of its time that starting their programs costs.
#
#   bench/batch/folma_vs_shell.sh [build-dir] [pairs]   (default: build-bench, 5)
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build-bench}
pairs=${2:-5}
interleave="$PWD/bench/interleave.py"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKIT_SANITIZE=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
kit="$PWD/$build/kit"
logger="$PWD/$build/tests/support/logging_comspec"
corpus="${KIT_CORPUS_DIR:-$PWD/../shared/corpus}"
for p in FOLMA COMMAND NKF HTOX MONOCUT PICLODE PHOLODE DOCPAK PICPAK BASE.DAT DOCTT040.DAT PICTT030.DAT; do
  [ -e "$kit/$p" ] || { echo "not built: $p" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The documents and the shell script that converts them, shared with
# bench/runner/in_process.sh.
. "$PWD/bench/batch/folma_documents.sh"

now() { date +%s.%N; }
elapsed() { echo "$2 - $1" | bc -l; }

make_tree "$work/count"
learn_documents "$work/count" "$logger"
files=$(find "$work/count" -type f | wc -l)
export COMSPEC="$kit/COMMAND"

# Each run gets a fresh tree, made untimed before it.
run_folma() { "$kit/FOLMA" "$work/folma" >/dev/null 2>&1 || true; }
run_shell() {
  while IFS= read -r f; do convert "$f" || true; done < <(find "$work/shell" -type f | LC_ALL=C sort) >/dev/null 2>&1
}
export kit work corpus
export -f make_tree convert run_folma run_shell
cd "$work"
"$interleave" --pairs "$pairs" --row "FOLMA on $files documents against a script" \
  --prepare-a 'rm -rf "$work/folma" && make_tree "$work/folma"' \
  --prepare-b 'rm -rf "$work/shell" && make_tree "$work/shell"' \
  FOLMA run_folma "shell script, same converters" run_shell

# The command lines FOLMA and its creators run: COPY, DEL and REN are carried
# out inside them; a line that names a program starts that program.
KIT_TEST_LOG="$work/log" KIT_TEST_COMMAND="$kit/COMMAND" COMSPEC="$logger" \
  "$kit/FOLMA" "$work/count" >/dev/null 2>&1 || true
lines=$(wc -l <"$work/log")
builtins=$(cut -f3 "$work/log" | grep -c '^\(COPY\|DEL\|REN\) ' || true)
programs=$((lines - builtins))
# FOLMA's own lines: those of the first FOLMA and of the FOLMAs its descents
# started; the rest are the creators' own steps, which the shell script runs too.
own=$(awk -F'\t' '
  { descent[$1] = ($3 ~ /FOLMA .*\\\*\.\*$/) }
  $2 == "" || descent[$2] { n++ }
  END { print n + 0 }' "$work/log")

# The cost of one start: a program that does nothing (NKF on an empty input).
: >"$work/empty"
reps=200
start=$(now)
for _ in $(seq $reps); do "$kit/NKF" <"$work/empty" >/dev/null; done
program_cost=$(echo "$(elapsed "$start" "$(now)") / $reps" | bc -l)
starting=$(echo "$programs * $program_cost" | bc -l)
rm -rf "$work/folma" && make_tree "$work/folma"
start=$(now)
run_folma
folma=$(elapsed "$start" "$(now)")

addins_folma=$(find "$work/folma" -name '*.adi' | wc -l)
addins_shell=$(find "$work/shell" -name '*.adi' | wc -l)
printf '| add-ins | FOLMA %d, the script %d |\n' "$addins_folma" "$addins_shell"
printf '| command lines run | %d (%d built-ins, %d programs); %d of them FOLMA'"'"'s own |\n' "$lines" "$builtins" "$programs" "$own"
printf '| one program start | %.2f ms |\n' "$(echo "$program_cost * 1000" | bc -l)"
printf '| share of FOLMA time starting programs | %.0f %% |\n' "$(echo "$starting * 100 / $folma" | bc -l)"
