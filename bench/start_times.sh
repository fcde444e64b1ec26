#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How long the kit's programs take to start and end on a trivial job, in one
# build against another, interleaved: each sample is 200 starts in a row. For the
# programs linked statically, against a build made with -DKIT_STATIC_PROGRAMS=OFF.
# Prints a Markdown table.
# Usage: bench/start_times.sh BEFORE_KIT_DIR AFTER_KIT_DIR [PAIRS]
set -eu
cd "$(dirname "$0")/.."
before=$1 after=$2 pairs=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'あいう\r\n' | iconv -t EUC-JP >"$work/small.txt"

# A program's trivial job: its arguments and standard input.
jobs=(
  "NKF|<$work/small.txt"
  "MONOCUT|--version"
  "PHOLODE|--version"
  "DOCPAK|--version"
  "PICPAK|--version"
  "TELSOP|--version"
  "ADDDRV|--version"
  "FOLMA|--version"
)
echo "| program (job) | after: 200 starts, median (spread), peak memory | before | after / before |"
echo "|---|---|---|---|"
for job in "${jobs[@]}"; do
  name=${job%%|*} args=${job#*|}
  loop() { echo "for i in \$(seq 200); do '$1/$name' $args >/dev/null; done"; }
  bench/interleave.py --pairs "$pairs" --row "$name ($args)" after "$(loop "$after")" \
    before "$(loop "$before")" | sed "s|$work/||g"
done
