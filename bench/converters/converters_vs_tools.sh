#!/usr/bin/env bash
# Times the converters side by side with the tools a user would pick instead and
# prints a Markdown table of the results (best of several runs, wall clock, and
# peak memory of one run). Usage: bench/converters/converters_vs_tools.sh [KIT_DIR]
# Needs nkf, iconv, djpeg, ImageMagick's convert and html2text.
set -eu
cd "$(dirname "$0")/../.."
kit=${1:-build/kit}
corpus=../shared/corpus
runs=7
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tool in nkf iconv djpeg html2text /usr/bin/convert /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

# Best wall-clock time of $runs runs of a shell command, in seconds.
best() {
  local best_time=999999 start end t
  for _ in $(seq "$runs"); do
    start=$EPOCHREALTIME
    bash -c "$1" >/dev/null 2>&1
    end=$EPOCHREALTIME
    t=$(echo "$end - $start" | bc -l)
    if (( $(echo "$t < $best_time" | bc -l) )); then best_time=$t; fi
  done
  printf '%.3f' "$best_time"
}

# Peak resident memory of one run, in MB.
peak() {
  /usr/bin/time -f %M bash -c "$1" 2>&1 >/dev/null | tail -n 1 | awk '{printf "%.0f", $1 / 1024}'
}

row() {  # task, ours label, ours command, theirs label, theirs command
  local ours theirs
  ours=$(best "$3")
  theirs=$(best "$5")
  printf '| %s | %s: %s s, %s MB | %s: %s s, %s MB | %.2f |\n' "$1" "$2" "$ours" "$(peak "$3")" \
    "$4" "$theirs" "$(peak "$5")" "$(echo "$ours / $theirs" | bc -l)"
}

# Inputs: a 10 MB EUC-JP text from the corpus's Kojiki, 5 MB of random bytes
# (damaged input), a 16-megapixel JPEG made from the corpus's largest photo, and
# the corpus's own 2-megapixel JPEG.
for _ in $(seq 43); do cat "$corpus/text/eucjp-aozora-kojiki-51732.txt"; done >"$work/big-euc.txt"
/usr/bin/convert "$corpus/jpeg/wuffs-harvesters.jpeg" -resize 400% -quality 90 "$work/big.jpg"
head -c 5000000 /dev/urandom >"$work/random.bin"
cp "$corpus/jpeg/pillow-xmp_test-large-2000x1072.jpg" "$work/photo.jpg"
"$kit/PHOLODE" "$work/photo.jpg"
"$kit/PHOLODE" "$work/big.jpg"
mkdir "$work/pages" "$work/utf8"
for page in "$corpus"/html/*.html; do
  name=$(basename "$page")
  "$kit/NKF" <"$page" >"$work/pages/$name"
  iconv -f CP932 -t UTF-8 <"$work/pages/$name" >"$work/utf8/$name"
done

echo "| task | ours | theirs | ours / theirs |"
echo "|---|---|---|---|"
row "10 MB EUC-JP text to Shift-JIS" NKF "$kit/NKF <$work/big-euc.txt" \
  "nkf -s" "nkf -s <$work/big-euc.txt"
row "10 MB EUC-JP text to Shift-JIS" NKF "$kit/NKF <$work/big-euc.txt" \
  "iconv (code given)" "iconv -f EUC-JP-MS -t CP932 <$work/big-euc.txt"
row "5 MB of random bytes to Shift-JIS" NKF "$kit/NKF <$work/random.bin" \
  "nkf -s" "nkf -s <$work/random.bin"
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
