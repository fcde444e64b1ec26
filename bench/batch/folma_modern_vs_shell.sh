#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# FOLMA on a folder of 200 files as people keep them today (UTF-8 memos, PNG
# screenshots, PDFs, DOCX letters, EPUB books, JPEG photos whose names share
# their first six characters, and videos, archives and databases among them),
# against the shell script a user would write instead: pdftotext and
# ImageMagick's convert where they fit, the kit's own converters and creators
# for the rest, and a case on the extension to leave out what is no document.
# Both sides run interleaved (bench/interleave.py: A B A B, median and spread),
# each on a fresh copy of the folder. Prints one Markdown row for
# docs/benchmarks.md.
#
#   bench/batch/folma_modern_vs_shell.sh [build-dir] [pairs]   (default: build-bench, 5)
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build-bench}
pairs=${2:-5}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKIT_SANITIZE=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
kit="$PWD/$build/kit"
for p in FOLMA NKF IMGLODE PHOLODE DOCTOX MONOCUT DOCPAK PICPAK BASE.DAT DOCTT040.DAT PICTT030.DAT; do
  [ -e "$kit/$p" ] || { echo "not built: $p" >&2; exit 1; }
done
for tool in pdftotext convert; do
  command -v "$tool" >/dev/null || { echo "not installed: $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 200 files: the modern samples (15 files and a folder) copied over and over
# under numbered names, the photos of each copy sharing their first six
# characters as a camera's do.
scripts/make_modern_samples.py "$work/one" >/dev/null
mkdir "$work/tree"
n=0
while [ "$n" -lt 200 ]; do
  for f in "$work/one"/*; do
    [ -f "$f" ] || continue
    [ "$n" -lt 200 ] || break
    name=${f##*/}
    case $name in
      IMG_*) cp "$f" "$work/tree/IMG_$(printf '%04d' "$n").JPG" ;;
      *.*) cp "$f" "$work/tree/$(printf 'f%03d' "$n")-${name%%.*}.${name#*.}" ;;
      *) cp "$f" "$work/tree/$(printf 'f%03d' "$n")-$name" ;;
    esac
    n=$((n + 1))
  done
done

# The user's script: one file at a time, by extension; add-ins beside the file.
convert_one() {
  local f=$1 d n e
  d=$(dirname "$f"); n=$(basename "$f"); e=${n##*.}; n=${n%.*}
  case $e in
    txt) "$kit/NKF" <"$f" >"$d/$n.tmp" && "$kit/DOCPAK" "$d/$n.tmp" >/dev/null; rm -f "$d/$n.tmp" ;;
    pdf) pdftotext -enc UTF-8 "$f" - | "$kit/NKF" >"$d/$n.tmp" &&
           "$kit/DOCPAK" /0 "$d/$n.tmp" >/dev/null; rm -f "$d/$n.tmp" ;;
    docx | epub) "$kit/DOCTOX" /C48 "$f" >"$d/$n.tmp" && "$kit/DOCPAK" /8 "$d/$n.tmp" >/dev/null
                 rm -f "$d/$n.tmp" ;;
    png) convert "$f" -background white -flatten bmp3:"$d/$n.bmp" &&
           "$kit/MONOCUT" "$d/$n.bmp" /O "$d/$n.MON" && "$kit/PICPAK" "$d/$n.MON" >/dev/null
         rm -f "$d/$n.bmp" "$d/$n.MON" ;;
    JPG) "$kit/PHOLODE" "$f" >/dev/null && "$kit/MONOCUT" "$d/$n.BMP" /O "$d/$n.MON" /H &&
           "$kit/PICPAK" "$d/$n.MON" >/dev/null; rm -f "$d/$n.BMP" "$d/$n.MON" ;;
    mp4 | zip | sqlite) ;;
    *) "$kit/NKF" <"$f" >"$d/$n.tmp" && "$kit/DOCPAK" /0 "$d/$n.tmp" >/dev/null; rm -f "$d/$n.tmp" ;;
  esac
}
shell_side() {
  local f
  find "$work/run-b" -type f | LC_ALL=C sort | while IFS= read -r f; do convert_one "$f" || true; done
}
export -f convert_one shell_side
export kit work
unset COMSPEC

bench/interleave.py --pairs "$pairs" --warmup 1 --row "FOLMA, 200 modern files" \
  --prepare-a "rm -rf '$work/run-a' && cp -R '$work/tree' '$work/run-a'" \
  --prepare-b "rm -rf '$work/run-b' && cp -R '$work/tree' '$work/run-b'" \
  FOLMA "cd '$work' && '$kit/FOLMA' run-a >/dev/null 2>&1" \
  "shell script" "shell_side >/dev/null 2>&1"
made_a=$(find "$work/run-a" -name '*.adi' | wc -l)
made_b=$(find "$work/run-b" -name '*.adi' | wc -l)
echo "add-ins: FOLMA $made_a, shell script $made_b"
