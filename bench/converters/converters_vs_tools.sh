#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the converters side by side with the tools a user would pick instead and
# prints a Markdown table of the results: each pair of commands run interleaved
# (bench/interleave.py: A B A B, median and spread of each side and of the ratio
# of each pair), with the peak memory of each.
# Usage: bench/converters/converters_vs_tools.sh [KIT_DIR] [PAIRS]
# Needs nkf, iconv, djpeg, ImageMagick's convert, html2text and GNU time.
set -eu
cd "$(dirname "$0")/../.."
kit=${1:-build/kit}
pairs=${2:-7}
warmup=1
corpus=${KIT_CORPUS_DIR:-../shared/corpus}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tool in nkf iconv djpeg html2text /usr/bin/convert /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

# One Markdown row: both sides interleaved, median and spread of each and of the
# ratio of each pair, and the peak memory of each.
row() {  # task, ours label, ours command, theirs label, theirs command
  bench/interleave.py --pairs "$pairs" --warmup "$warmup" --row "$1" "$2" "$3" "$4" "$5" |
    sed "s|$work/||g"
}

# Inputs: a 10 MB EUC-JP text from the corpus's Kojiki, the same in Shift-JIS and
# UTF-8, 10 MB of random bytes (damaged input), a 16-megapixel JPEG made from the
# corpus's largest photo, and the corpus's own 2-megapixel JPEG.
for _ in $(seq 43); do cat "$corpus/text/eucjp-aozora-kojiki-51732.txt"; done >"$work/big-euc.txt"
iconv -f EUC-JP-MS -t CP932 <"$work/big-euc.txt" >"$work/big-sjis.txt"
iconv -f CP932 -t UTF-8 <"$work/big-sjis.txt" >"$work/big-utf8.txt"
/usr/bin/convert "$corpus/jpeg/wuffs-harvesters.jpeg" -resize 400% -quality 90 "$work/big.jpg"
head -c 10000000 /dev/urandom >"$work/random.bin"
cp "$corpus/jpeg/pillow-xmp_test-large-2000x1072.jpg" "$work/photo.jpg"
"$kit/PHOLODE" "$work/photo.jpg"
"$kit/PHOLODE" "$work/big.jpg"
mkdir "$work/pages" "$work/utf8"
for page in "$corpus"/html/*.html; do
  name=$(basename "$page")
  "$kit/NKF" <"$page" >"$work/pages/$name"
  iconv -f CP932 -t UTF-8 <"$work/pages/$name" >"$work/utf8/$name"
done

echo "| task | ours: median (spread), peak memory | theirs | ours / theirs: median (spread) |"
echo "|---|---|---|---|"
row "10 MB EUC-JP text to Shift-JIS" NKF "$kit/NKF <$work/big-euc.txt" \
  "nkf -s" "nkf -s <$work/big-euc.txt"
row "10 MB Shift-JIS text to Shift-JIS" NKF "$kit/NKF <$work/big-sjis.txt" \
  "nkf -s" "nkf -s <$work/big-sjis.txt"
row "10 MB UTF-8 text to Shift-JIS" NKF "$kit/NKF <$work/big-utf8.txt" \
  "nkf -s" "nkf -s <$work/big-utf8.txt"
row "10 MB EUC-JP text to Shift-JIS" NKF "$kit/NKF <$work/big-euc.txt" \
  "iconv (code given)" "iconv -f EUC-JP-MS -t CP932 <$work/big-euc.txt"
row "10 MB of random bytes to Shift-JIS" NKF "$kit/NKF <$work/random.bin" \
  "nkf -s" "nkf -s <$work/random.bin"
row "10 MB EUC-JP text through a pipe" NKF "cat $work/big-euc.txt | $kit/NKF" \
  "nkf -s" "cat $work/big-euc.txt | nkf -s"
row "16 MP JPEG to BMP" PHOLODE "$kit/PHOLODE $work/big.jpg" \
  "djpeg -bmp" "djpeg -bmp $work/big.jpg >$work/djpeg.bmp"
row "2 MP JPEG to BMP" PHOLODE "$kit/PHOLODE $work/photo.jpg" \
  "djpeg -bmp" "djpeg -bmp $work/photo.jpg >$work/djpeg.bmp"
row "2 MP BMP to 1-bit, dithered" "MONOCUT /H" "$kit/MONOCUT $work/photo.BMP /O $work/m.mon /H" \
  "convert -monochrome" "/usr/bin/convert $work/photo.BMP -monochrome $work/c.bmp"
row "2 MP BMP to 1-bit, threshold" MONOCUT "$kit/MONOCUT $work/photo.BMP /O $work/m.mon" \
  "convert -threshold 50%" "/usr/bin/convert $work/photo.BMP -threshold 50% -monochrome $work/c.bmp"
row "2 MP JPEG to 1-bit BMP" "PHOLODE + MONOCUT /H" \
  "$kit/PHOLODE $work/photo.jpg && $kit/MONOCUT $work/photo.BMP /O $work/m.mon /H" \
  "convert -monochrome" "/usr/bin/convert $work/photo.jpg -monochrome $work/c.bmp"
row "16 MP JPEG to 1-bit BMP" "PHOLODE + MONOCUT /H" \
  "$kit/PHOLODE $work/big.jpg && $kit/MONOCUT $work/big.BMP /O $work/m.mon /H" \
  "convert -monochrome" "/usr/bin/convert $work/big.jpg -monochrome $work/c.bmp"
row "45 corpus pages to text" "HTOX /C48" \
  "for p in $work/pages/*; do $kit/HTOX /C48 \$p; done" \
  "html2text -width 48" "for p in $work/utf8/*; do html2text -utf8 -width 48 \$p; done"

# Memory against the length of the text, one pair each: 1 GB of EUC-JP from a
# file, and 200 MB through a pipe (which NKF keeps aside in a temporary file to
# read it twice).
for _ in $(seq 100); do cat "$work/big-euc.txt"; done >"$work/huge-euc.txt"
for _ in $(seq 20); do cat "$work/big-euc.txt"; done >"$work/large-euc.txt"
pairs=1 warmup=0
row "1 GB EUC-JP text to Shift-JIS" NKF "$kit/NKF <$work/huge-euc.txt" \
  "nkf -s" "nkf -s <$work/huge-euc.txt"
row "200 MB EUC-JP text through a pipe" NKF "cat $work/large-euc.txt | $kit/NKF" \
  "nkf -s" "cat $work/large-euc.txt | nkf -s"
