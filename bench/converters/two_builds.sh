#!/usr/bin/env bash
# Times one converter of two builds of the kit side by side (bench/interleave.py:
# A B A B, median and spread of each side and of the ratio of each pair, and the
# peak memory of each): HTOX on a 33 MB page (the corpus's 45 pages after NKF, 40
# times over, as one page) and NKF's start on a short text in each code, 200
# starts a sample, compared by the CPU time of the starts (user and system, as
# bash's `time` counts them). For a change's before and after: build
# both, give their kit folders.
# Usage: bench/converters/two_builds.sh KIT_DIR_A KIT_DIR_B [PAIRS]
set -eu
cd "$(dirname "$0")/../.."
a=$1
b=$2
pairs=${3:-5}
corpus=${KIT_CORPUS_DIR:-../shared/corpus}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for page in "$corpus"/html/*.html; do "$a/NKF" <"$page"; done >"$work/pages.html"
for _ in $(seq 40); do cat "$work/pages.html"; done >"$work/big.html"
printf '\xa4\xa2\xa4\xa4\xa4\xa6 EUC-JP\n' >"$work/euc.txt"
printf '\x82\xa0\x82\xa2 Shift-JIS\n' >"$work/sjis.txt"
printf '\xe3\x81\x82 UTF-8\n' >"$work/utf8.txt"
printf 'ASCII\n' >"$work/ascii.txt"

row() {  # task, A command, B command[, more options]
  bench/interleave.py --pairs "$pairs" --row "$1" "${@:4}" A "$2" B "$3" | sed "s|$work/||g"
}
# 200 starts of NKF, then the CPU seconds they took (user and system), as the
# last line.
starts() {  # kit folder, input
  echo "TIMEFORMAT='%U %S'; { time for i in \$(seq 200); do $1/NKF <$work/$2 >/dev/null 2>&1; done; } 2>&1 |" \
    "awk '{print \$1 + \$2}'"
}

echo "A: $a, B: $b"
echo "| task | A: median (spread), peak memory | B | A / B: median (spread) |"
echo "|---|---|---|---|"
row "33 MB page to text, HTOX /C48" "$a/HTOX /C48 $work/big.html" "$b/HTOX /C48 $work/big.html"
for text in euc sjis utf8 ascii; do
  row "200 starts of NKF, a line of $text, CPU time" "$(starts "$a" $text.txt)" "$(starts "$b" $text.txt)" \
    --own-figures
done
