# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the DOCPAK benchmarks: the text they convert and what DOCPAK does
# with it, written as a user would write it in a shell script. Needs $corpus
# (the corpus folder) and $kit (the kit's folder).

# make_text FILE: 10 MiB of Shift-JIS text, the corpus's Kojiki over and over.
make_text() {
  local part="$1.part"
  : >"$part"
  while [ "$(stat -c %s "$part")" -lt 10485760 ]; do
    cat "$corpus/text/sjis-aozora-kojiki-51732.txt" >>"$part"
  done
  head -c 10485760 "$part" >"$1"
  rm "$part"
}

# docpak_script FOLDER SCRATCH: the add-ins of FOLDER/NOVEL.TXT made in FOLDER
# with the same file work per block as DOCPAK (template copy, block written at
# offset 2816, answer file, packer copy, packer run, clean-up), with split, cp
# and dd, and the answer file and the packer copy in SCRATCH.
docpak_script() (
  local folder=$1 scratch=$2 n=0 part i
  cd "$folder" || exit 1
  rm -f ./*.adi ./part.*
  split -b 28000 -a 4 NOVEL.TXT part.
  for part in part.*; do
    i=$(printf 'NOVEL%02d' "$n")
    cp "$kit/DOCTT040.DAT" "$i"
    dd if="$part" of="$i" bs=2816 seek=1 conv=notrunc status=none
    printf 'NOVEL.TXT -%02d\r\ntxtread\r\nadi\r\ny\r\n' "$n" >"$scratch/R.---"
    cp "$kit/BASE.DAT" "$scratch/SHELL.COM"
    "$scratch/SHELL.COM" "$i" <"$scratch/R.---" >/dev/null
    rm "$scratch/SHELL.COM" "$scratch/R.---" "$i" "$part"
    n=$((n + 1))
  done
)
