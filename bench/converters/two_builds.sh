#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times one converter of two builds of the kit side by side (bench/interleave.py:
# A B A B, median and spread of each side and of the ratio of each pair, and the
# peak memory of each): HTOX on a 33 MB page (the corpus's 45 pages after NKF, 40
# times over, as one page), DOCTOX on a 298 KB DOCX of 3 million one-letter
# paragraphs and on an EPUB whose spine names one 1 MiB chapter 40 times, and
# NKF's start on a short text in each code, 200 starts a sample, compared by the
# CPU time of the starts (user and system, as bash's `time` counts them). For a
# change's before and after: build both, give their kit folders.
# Usage: bench/converters/two_builds.sh KIT_DIR_A KIT_DIR_B [PAIRS]
set -eu
cd "$(dirname "$0")/../.."
a=$1
b=$2
pairs=${3:-5}
corpus=${KIT_CORPUS_DIR:-../shared/corpus}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Without the zero bytes of the corpus's padded page, which builds before the
# code detection took runs of them for padding read as UTF-16.
for page in "$corpus"/html/*.html; do "$a/NKF" <"$page"; done | tr -d '\000' >"$work/pages.html"
for _ in $(seq 40); do cat "$work/pages.html"; done >"$work/big.html"
printf '\xa4\xa2\xa4\xa4\xa4\xa6 EUC-JP\n' >"$work/euc.txt"
printf '\x82\xa0\x82\xa2 Shift-JIS\n' >"$work/sjis.txt"
printf '\xe3\x81\x82 UTF-8\n' >"$work/utf8.txt"
printf 'ASCII\n' >"$work/ascii.txt"
python3 - "$work" <<'PY'
import sys, zipfile
work = sys.argv[1]
w = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
with zipfile.ZipFile(work + '/many.docx', 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('word/document.xml', '<?xml version="1.0"?><w:document ' + w + '><w:body>' +
               '<w:p><w:r><w:t>x</w:t></w:r></w:p>' * 3000000 + '</w:body></w:document>')
opf = ('<?xml version="1.0"?><package xmlns="http://www.idpf.org/2007/opf" version="3.0"><metadata/>'
       '<manifest><item id="c" href="c.xhtml" media-type="application/xhtml+xml"/></manifest><spine>' +
       '<itemref idref="c"/>' * 40 + '</spine></package>')
with zipfile.ZipFile(work + '/spine.epub', 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr(zipfile.ZipInfo('mimetype'), 'application/epub+zip')
    z.writestr('META-INF/container.xml', '<?xml version="1.0"?><container version="1.0" '
               'xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><rootfiles>'
               '<rootfile full-path="content.opf"/></rootfiles></container>')
    z.writestr('content.opf', opf)
    z.writestr('c.xhtml', '<html><body><pre>' + '12:00 one line of the server log\n' * 32768 +
               '</pre></body></html>')
PY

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
row "DOCX of 3 million paragraphs, DOCTOX /C48" "$a/DOCTOX /C48 $work/many.docx" \
  "$b/DOCTOX /C48 $work/many.docx"
row "EPUB naming a 1 MiB chapter 40 times, DOCTOX /C48" "$a/DOCTOX /C48 $work/spine.epub" \
  "$b/DOCTOX /C48 $work/spine.epub"
for text in euc sjis utf8 ascii; do
  row "200 starts of NKF, a line of $text, CPU time" "$(starts "$a" $text.txt)" "$(starts "$b" $text.txt)" \
    --own-figures
done
