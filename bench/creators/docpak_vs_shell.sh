#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# DOCPAK on a 10 MB Shift-JIS text against a shell script that does the same
# file work per block with split, cp and dd (template copy, block written at
# offset 2816, answer file, packer copy, packer run, clean-up), run side by side
# with the same packer, interleaved (bench/interleave.py: A B A B, median and
# spread of each side and of the ratio of each pair). Prints a Markdown row.
# Usage: bench/creators/docpak_vs_shell.sh [BUILD_DIR] [PAIRS]   (default: build, 5)
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build}
pairs=${2:-5}
kit_src="$build/kit"
corpus=${KIT_CORPUS_DIR:-$PWD/../shared/corpus}
[ -d "$corpus" ] || { echo "no corpus at $corpus" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export kit="$work/kit"
mkdir "$kit" "$work/docs" "$work/shell" "$work/scratch"
for f in DOCPAK COMMAND BASE.DAT DOCTT040.DAT; do cp "$kit_src/$f" "$kit/"; done
. bench/creators/docpak_text.sh
make_text "$work/docs/NOVEL.TXT"
cp "$work/docs/NOVEL.TXT" "$work/shell/NOVEL.TXT"

run_docpak() {
  (cd "$work/docs" && rm -f ./*.adi && env -u COMSPEC "$kit/DOCPAK" NOVEL.TXT >/dev/null 2>&1)
}

export work
export -f run_docpak docpak_script
bench/interleave.py --pairs "$pairs" --row "10 MiB Shift-JIS, 375 blocks" \
  DOCPAK run_docpak "shell script (split, cp, dd)" "docpak_script $work/shell $work/scratch"
blocks=$(ls "$work/docs"/*.adi | wc -l)
shell_blocks=$(ls "$work/shell"/*.adi | wc -l)
echo "DOCPAK made $blocks add-ins, the script $shell_blocks"
