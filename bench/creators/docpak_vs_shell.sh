#!/usr/bin/env bash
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
corpus=${KIT_CORPUS_DIR:-../shared/corpus}/text/sjis-aozora-kojiki-51732.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/kit" "$work/docs" "$work/shell"
for f in DOCPAK COMMAND BASE.DAT DOCTT040.DAT; do cp "$kit_src/$f" "$work/kit/"; done
while [ "$(stat -c %s "$work/NOVEL.TXT" 2>/dev/null || echo 0)" -lt 10485760 ]; do
  cat "$corpus" >> "$work/NOVEL.TXT"
done
head -c 10485760 "$work/NOVEL.TXT" > "$work/docs/NOVEL.TXT"
rm "$work/NOVEL.TXT"
cp "$work/docs/NOVEL.TXT" "$work/shell/NOVEL.TXT"

run_docpak() {
  (cd "$work/docs" && rm -f ./*.adi && env -u COMSPEC "$work/kit/DOCPAK" NOVEL.TXT >/dev/null 2>&1)
}

run_shell() {
  (
    cd "$work/shell"
    rm -f ./*.adi ./part.*
    split -b 28000 -a 4 NOVEL.TXT part.
    n=0
    for part in part.*; do
      i=$(printf 'NOVEL%02d' "$n")
      cp "$work/kit/DOCTT040.DAT" "$i"
      dd if="$part" of="$i" bs=2816 seek=1 conv=notrunc status=none
      printf 'NOVEL.TXT -%02d\r\ntxtread\r\nadi\r\ny\r\n' "$n" > "$work/kit/R.---"
      cp "$work/kit/BASE.DAT" "$work/kit/SHELL.COM"
      "$work/kit/SHELL.COM" "$i" < "$work/kit/R.---" > /dev/null
      rm "$work/kit/SHELL.COM" "$work/kit/R.---" "$i" "$part"
      n=$((n + 1))
    done
  )
}

export work
export -f run_docpak run_shell
bench/interleave.py --pairs "$pairs" --row "10 MiB Shift-JIS, 375 blocks" \
  DOCPAK run_docpak "shell script (split, cp, dd)" run_shell
blocks=$(ls "$work/docs"/*.adi | wc -l)
shell_blocks=$(ls "$work/shell"/*.adi | wc -l)
echo "DOCPAK made $blocks add-ins, the script $shell_blocks"
