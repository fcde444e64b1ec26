#!/usr/bin/env bash
# DOCPAK on a 10 MB Shift-JIS text against a shell script that does the same
# file work per block with split, cp and dd (template copy, block written at
# offset 2816, answer file, packer copy, packer run, clean-up), run side by side
# with the same packer. Prints the median wall times of three runs each and
# their ratio.
# Usage: bench/creators/docpak_vs_shell.sh [BUILD_DIR]   (default: build)
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build}
kit_src="$build/kit"
corpus=../shared/corpus/text/sjis-aozora-kojiki-51732.txt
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

seconds() {
  local start end
  start=$(date +%s.%N)
  "$@"
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}

median() { printf '%s\n' "$@" | sort -n | sed -n 2p; }

d=() s=()
for _ in 1 2 3; do
  d+=("$(seconds run_docpak)")
  s+=("$(seconds run_shell)")
done
blocks=$(ls "$work/docs"/*.adi | wc -l)
shell_blocks=$(ls "$work/shell"/*.adi | wc -l)
dm=$(median "${d[@]}")
sm=$(median "${s[@]}")
echo "input: 10 MiB Shift-JIS; DOCPAK made $blocks add-ins, the script $shell_blocks"
echo "DOCPAK: ${dm} s   shell script: ${sm} s   ratio DOCPAK/script: $(echo "scale=2; $dm / $sm" | bc)"
