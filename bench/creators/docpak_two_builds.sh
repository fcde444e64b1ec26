#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times DOCPAK of two builds of the kit side by side (bench/interleave.py: A B A
# B, median and spread of each side and of the ratio of each pair): on 10 MiB of
# Shift-JIS text, as the recipes hand it over, and on the same text in UTF-8,
# which a DOCPAK that judges the code converts first. For a change's before and
# after: build both, give their kit folders.
# Usage: bench/creators/docpak_two_builds.sh KIT_DIR_A KIT_DIR_B [PAIRS]
set -eu
cd "$(dirname "$0")/../.."
a=$1
b=$2
pairs=${3:-5}
corpus=${KIT_CORPUS_DIR:-../shared/corpus}
kit=$a
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. bench/creators/docpak_text.sh

mkdir -p "$work/a" "$work/b"
make_text "$work/sjis.txt"
# The cut at 10 MiB may fall inside a character: what it cut is left out.
python3 -c 'import sys; sys.stdout.buffer.write(open(sys.argv[1], "rb").read().decode("cp932", "ignore").encode())' \
  "$work/sjis.txt" >"$work/utf8.txt"
for side in a b; do
  cp "$work/sjis.txt" "$work/$side/NOVEL.TXT"
  cp "$work/utf8.txt" "$work/$side/UTF8.TXT"
done

row() {  # task, A command, B command
  bench/interleave.py --pairs "$pairs" --row "$1" A "$2" B "$3" | sed "s|$work/||g"
}

echo "A: $a, B: $b"
echo "| task | A: median (spread), peak memory | B | A / B: median (spread) |"
echo "|---|---|---|---|"
row "10 MiB of Shift-JIS text, DOCPAK" "cd $work/a && $a/DOCPAK NOVEL.TXT" "cd $work/b && $b/DOCPAK NOVEL.TXT"
row "the same text in UTF-8 (15 MiB), DOCPAK" "cd $work/a && $a/DOCPAK UTF8.TXT" "cd $work/b && $b/DOCPAK UTF8.TXT"
