# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the FOLMA benchmarks: the documents they convert and what FOLMA's
# recipes do, written as a user would write them in a shell script. Needs
# $corpus (the corpus folder) and $kit (the kit's folder).

# The documents: the first 40 files of each kind, in byte order of their names,
# under six-character names so that both runs make the same add-ins.
make_tree() {
  local root=$1 n=0 kind ext dir f i
  for kind in "TXT:text" "HTM:html" "BMP:bmp/g bmp/other" "GIF:gif" "JPG:jpeg"; do
    ext=${kind%%:*}
    i=0
    while IFS= read -r f; do
      i=$((i + 1)); [ $i -le 40 ] || break
      n=$((n + 1))
      dir="$root/D$(( (n - 1) / 50 ))"
      mkdir -p "$dir"
      cp "$f" "$dir/$(printf '%s%05d' "${ext:0:1}" "$n").$ext"
    done < <(for d in ${kind#*:}; do find "$corpus/$d" -maxdepth 1 -type f; done | LC_ALL=C sort)
  done
}

# What a user who knows these documents writes into the script: the files that
# are no documents (left out) and the texts that are not in Shift-JIS (put
# through NKF first). Learnt once, untimed, from a run of FOLMA on a copy of the
# tree ($1) with a command processor that logs each line ($2, the kit's
# tests/support/logging_comspec), so that the timed script spends nothing on
# finding it out and makes the same add-ins as FOLMA. Sets and exports
# not_documents and not_shift_jis (names between spaces).
learn_documents() {
  local tree=$1 logger=$2 scratch
  scratch=$(mktemp -d)
  cp -r "$tree" "$scratch/tree"
  KIT_TEST_LOG="$scratch/log" KIT_TEST_COMMAND="$kit/COMMAND" COMSPEC="$logger" \
    "$kit/FOLMA" "$scratch/tree" >"$scratch/report" 2>&1 || true
  not_documents=" $(sed -n 's/^skipped: \([^:]*\):.*/\1/p' "$scratch/report" | tr '\n' ' ')"
  not_shift_jis=" $(cut -f3 "$scratch/log" | sed -n 's/.*NKF <.*[\\/]\([^\\/ ]*\.TXT\) >.*/\1/p' |
    tr '\n' ' ')"
  rm -rf "$scratch"
  export not_documents not_shift_jis
}

# What FOLMA's recipes do, as a user would write it in a shell script: a step
# runs only when the one before it succeeded, and the temporaries go either way.
convert() {
  local f=$1 d n e
  d=$(dirname "$f"); n=$(basename "$f")
  case $not_documents in *" $n "*) return 0 ;; esac
  case $not_shift_jis in *" $n "*) e=TXN ;; *) e=${n#*.} ;; esac
  n=${n%%.*}
  case $e in
    TXT) "$kit/DOCPAK" "$f" >/dev/null ;;
    TXN) "$kit/NKF" <"$f" >"$d/$n.TX1" && "$kit/DOCPAK" "$d/$n.TX1" >/dev/null
         rm -f "$d/$n.TX1" ;;
    HTM) "$kit/NKF" <"$f" >"$d/HTM.TMP" && "$kit/HTOX" /C48 "$d/HTM.TMP" >"$d/$n.TMP" &&
           "$kit/DOCPAK" /8 "$d/$n.TMP" >/dev/null
         rm -f "$d/HTM.TMP" "$d/$n.TMP" ;;
    BMP) "$kit/MONOCUT" "$f" /O "$d/$n.MON" && "$kit/PICPAK" "$d/$n.MON" >/dev/null
         rm -f "$d/$n.MON" ;;
    GIF) "$kit/PICLODE" "$f" >/dev/null && mv "$d/$n.BMP" "$d/$n.MON" &&
           "$kit/MONOCUT" /150 "$d/$n.MON" /O && "$kit/PICPAK" "$d/$n.MON" >/dev/null
         rm -f "$d/$n.BMP" "$d/$n.MON" ;;
    JPG) "$kit/PHOLODE" "$f" >/dev/null && "$kit/MONOCUT" "$d/$n.BMP" /O "$d/$n.MON" /H &&
           "$kit/PICPAK" "$d/$n.MON" >/dev/null
         rm -f "$d/$n.BMP" "$d/$n.MON" ;;
  esac
}
