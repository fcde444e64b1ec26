#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times IMGLODE and DOCTOX side by side with the tools a user would pick instead
# and prints a Markdown table of the results: each pair of commands run
# interleaved (bench/interleave.py: A B A B, median and spread of each side and
# of the ratio of each pair), with the peak memory of each.
# Usage: bench/converters/new_formats_vs_tools.sh [KIT_DIR] [PAIRS]
# Needs ImageMagick's convert (with its PNG, TIFF, WebP and HEIF coders),
# pdftotext (poppler-utils), python3 and GNU time.
set -eu
cd "$(dirname "$0")/../.."
kit=${1:-build/kit}
pairs=${2:-7}
warmup=1
corpus=${KIT_CORPUS_DIR:-../shared/corpus}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tool in /usr/bin/convert pdftotext python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

row() {  # task, ours label, ours command, theirs label, theirs command
  bench/interleave.py --pairs "$pairs" --warmup "$warmup" --row "$1" "$2" "$3" "$4" "$5" |
    sed "s|$work/||g"
}

# Inputs: the corpus's largest photo enlarged to 16 megapixels, as PNG, TIFF
# (LZW) and WebP; its 2-megapixel photo as HEIC; a PDF of 300 pages of text.
/usr/bin/convert "$corpus/jpeg/wuffs-harvesters.jpeg" -resize 400% "$work/big.png"
/usr/bin/convert "$work/big.png" -compress lzw "$work/big.tif"
/usr/bin/convert "$work/big.png" -quality 90 "$work/big.webp"
/usr/bin/convert "$corpus/jpeg/pillow-xmp_test-large-2000x1072.jpg" "$work/photo.heic"
python3 - "$work/big.pdf" <<'PY'
import sys
lines = ["Line %d of the timetable: the night train leaves Tokyo at ten." % i for i in range(45)]
objs = ["<< /Type /Catalog /Pages 2 0 R >>", None, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
kids = []
for p in range(300):
    st = "BT /F1 10 Tf 50 760 Td 16 TL\n" + "".join("(%s) Tj T*\n" % l for l in lines) + "ET\n"
    objs.append("<< /Length %d >>\nstream\n%sendstream" % (len(st), st))
    objs.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
                "/Contents %d 0 R >>" % len(objs))
    kids.append("%d 0 R" % len(objs))
objs[1] = "<< /Type /Pages /Kids [%s] /Count %d >>" % (" ".join(kids), len(kids))
out = "%PDF-1.4\n"; offsets = []
for i, o in enumerate(objs):
    offsets.append(len(out)); out += "%d 0 obj\n%s\nendobj\n" % (i + 1, o)
xref = len(out)
out += "xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1) + "".join("%010d 00000 n \n" % a for a in offsets)
out += "trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objs) + 1, xref)
open(sys.argv[1], "w").write(out)
PY

echo "| task | ours | theirs | ours / theirs |"
echo "|---|---|---|---|"
row "16 MP PNG to BMP" IMGLODE "$kit/IMGLODE $work/big.png" \
  "convert" "/usr/bin/convert $work/big.png bmp3:$work/im.bmp"
row "16 MP TIFF (LZW) to BMP" IMGLODE "$kit/IMGLODE $work/big.tif" \
  "convert" "/usr/bin/convert $work/big.tif bmp3:$work/im.bmp"
row "16 MP WebP to BMP" IMGLODE "$kit/IMGLODE $work/big.webp" \
  "convert" "/usr/bin/convert $work/big.webp bmp3:$work/im.bmp"
row "2 MP HEIC to BMP" IMGLODE "$kit/IMGLODE $work/photo.heic" \
  "convert" "/usr/bin/convert $work/photo.heic bmp3:$work/im.bmp"
row "16 MP PNG to 1-bit BMP" "IMGLODE + MONOCUT" \
  "$kit/IMGLODE $work/big.png && $kit/MONOCUT $work/big.BMP /O $work/big.MON" \
  "convert -threshold 50%" "/usr/bin/convert $work/big.png -threshold 50% -type bilevel bmp3:$work/im.bmp"
row "300-page PDF to text" "DOCTOX /C48" "$kit/DOCTOX /C48 $work/big.pdf" \
  "pdftotext" "pdftotext $work/big.pdf -"
