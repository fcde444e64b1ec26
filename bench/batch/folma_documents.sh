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

# What FOLMA's recipes do, as a user would write it in a shell script.
convert() {
  local f=$1 d n e
  d=$(dirname "$f"); n=$(basename "$f"); e=${n#*.}; n=${n%%.*}
  case $e in
    TXT) "$kit/DOCPAK" "$f" >/dev/null ;;
    HTM) "$kit/NKF" <"$f" >HTM.TMP; "$kit/HTOX" /C48 HTM.TMP >"$d/$n.TMP"
         "$kit/DOCPAK" /8 "$d/$n.TMP" >/dev/null; rm -f HTM.TMP "$d/$n.TMP" ;;
    BMP) "$kit/MONOCUT" "$f" /O "$d/$n.MON"; "$kit/PICPAK" "$d/$n.MON" >/dev/null
         rm -f "$d/$n.MON" ;;
    GIF) "$kit/PICLODE" "$f" >/dev/null; mv "$d/$n.BMP" "$d/$n.MON" 2>/dev/null
         "$kit/MONOCUT" /150 "$d/$n.MON" /O; "$kit/PICPAK" "$d/$n.MON" >/dev/null
         rm -f "$d/$n.MON" ;;
    JPG) "$kit/PHOLODE" "$f" >/dev/null; "$kit/MONOCUT" "$d/$n.BMP" /O "$d/$n.MON" /H
         "$kit/PICPAK" "$d/$n.MON" >/dev/null; rm -f "$d/$n.BMP" "$d/$n.MON" ;;
  esac
}
