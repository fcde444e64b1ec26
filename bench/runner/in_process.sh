#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command runner carrying lines out in-process (COMSPEC unset) against the
# same lines sent to a command processor (COMSPEC naming a copy of COMMAND that
# does not lie beside the programs, as every line went before), and FOLMA and
# DOCPAK against the shell scripts a user would write instead. Each comparison
# runs its two sides interleaved (bench/interleave.py: A B A B, median and
# spread of each side and of the ratio of each pair) and prints one Markdown row.
#
#   [KIT_BEFORE=KIT_DIR] bench/runner/in_process.sh [BUILD_DIR] [PAIRS] [PARTS]
#     (default: build-bench, 5, "folma docpak telso")
#
# A FOLMA that found a document it could not convert ends non-zero; that is
# part of the work measured, not a failed benchmark.
# FOLMA: 200 documents (the first 40 texts, HTML pages, bitmaps, GIFs and JPEGs
# of the corpus, 50 to a folder). DOCPAK: 10 MiB of Shift-JIS text. TELSO: 20
# add-ins of 4 KiB to the organiser simulator over a pseudo-terminal.
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build-bench}
pairs=${2:-5}
parts=${3:-folma docpak telso}
part() { case " $parts " in *" $1 "*) return 0 ;; esac; return 1; }
if [ ! -x "$build/kit/FOLMA" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKIT_SANITIZE=OFF >/dev/null
  cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
fi
export kit="$PWD/$build/kit"
orgsim="$PWD/$build/tools/orgsim"
corpus="${KIT_CORPUS_DIR:-$PWD/../shared/corpus}"
interleave="$PWD/bench/interleave.py"
[ -d "$corpus" ] || { echo "no corpus at $corpus" >&2; exit 1; }

. scripts/simulator.sh
export work
# A processor other than the kit's own: a copy of COMMAND, elsewhere.
mkdir "$work/other"
cp "$kit/COMMAND" "$work/other/COMMAND"
export other="$work/other/COMMAND"
export TMPDIR="$work/tmp"
mkdir "$TMPDIR"

echo "| Comparison | A | B | ratio A / B |"
echo "|---|---|---|---|"

# --- FOLMA on 200 documents -------------------------------------------------
if part folma; then
. "$PWD/bench/batch/folma_documents.sh"
make_tree "$work/source"
logger="$PWD/$build/tests/support/logging_comspec"
[ -x "$logger" ] || { echo "not built: $logger" >&2; exit 1; }
learn_documents "$work/source" "$logger"

shell_script() {
  cd "$work" && find "$work/tree" -type f | LC_ALL=C sort |
    while IFS= read -r f; do convert "$f" || true; done >/dev/null 2>&1
}
fresh_tree() { rm -rf "$work/tree" && cp -r "$work/source" "$work/tree"; }
export -f convert shell_script fresh_tree

folma_in="cd $work && { env -u COMSPEC $kit/FOLMA $work/tree >/dev/null 2>&1 || true; }"
folma_proc="cd $work && { COMSPEC=$other $kit/FOLMA $work/tree >/dev/null 2>&1 || true; }"
"$interleave" --pairs "$pairs" --row "FOLMA, 200 documents" --prepare-a fresh_tree \
  --prepare-b fresh_tree "FOLMA in-process" "$folma_in" "shell script" shell_script
"$interleave" --pairs "$pairs" --row "FOLMA, 200 documents, before" --prepare-a fresh_tree \
  --prepare-b fresh_tree "FOLMA through COMMAND" "$folma_proc" "shell script" shell_script
"$interleave" --pairs "$pairs" --row "FOLMA, in-process against through COMMAND" \
  --prepare-a fresh_tree --prepare-b fresh_tree \
  "in-process" "$folma_in" "through COMMAND" "$folma_proc"
fi

# --- DOCPAK on 10 MiB ---------------------------------------------------------
if part docpak; then
. "$PWD/bench/creators/docpak_text.sh"
mkdir "$work/docs" "$work/shell" "$work/scratch"
make_text "$work/docs/NOVEL.TXT"
cp "$work/docs/NOVEL.TXT" "$work/shell/NOVEL.TXT"
shell_side="docpak_script $work/shell $work/scratch"
export -f docpak_script
docpak_in="cd $work/docs && rm -f ./*.adi && env -u COMSPEC $kit/DOCPAK NOVEL.TXT >/dev/null 2>&1"
docpak_proc="cd $work/docs && rm -f ./*.adi && COMSPEC=$other $kit/DOCPAK NOVEL.TXT >/dev/null 2>&1"
"$interleave" --pairs "$pairs" --row "DOCPAK, 10 MiB" "DOCPAK in-process" "$docpak_in" \
  "shell script" "$shell_side"
"$interleave" --pairs "$pairs" --row "DOCPAK, 10 MiB, before" "DOCPAK through COMMAND" \
  "$docpak_proc" "shell script" "$shell_side"
"$interleave" --pairs "$pairs" --row "DOCPAK, in-process against through COMMAND" \
  "in-process" "$docpak_in" "through COMMAND" "$docpak_proc"
fi

# --- TELSO's cycle ------------------------------------------------------------
if part telso && [ -x "$orgsim" ]; then
  export KIT_DEVICE_REGISTRY="$work/devices"
  mkdir "$work/addins" "$work/received"
  for k in $(seq -w 20); do head -c 4096 /dev/urandom >"$work/addins/F$k.ADI"; done
  start_simulator "$work/sim.log" --raw --uploads=0 --out="$work/received"
  telso_in="env -u COMSPEC KOMDRV_PORT=$port $kit/TELSO '$work/addins/*.ADI'"
  # ADDDRV and DELDRV are bare names. The kit's own COMMAND found them along
  # PATH and then in its own directory, the kit's; the copy elsewhere finds them
  # where that one did, with the kit's directory last on PATH, after the same
  # directories that the runner in-process searches first.
  telso_proc="PATH=\$PATH:$kit COMSPEC=$other KOMDRV_PORT=$port $kit/TELSO '$work/addins/*.ADI'"
  "$interleave" --pairs "$pairs" --row "TELSO, 20 add-ins of 4 KiB" \
    "in-process" "$telso_in" "through COMMAND" "$telso_proc"
  # KIT_BEFORE: the kit folder of an earlier build, whose TELSO ran every line
  # through its own COMMAND (such as 37056f2, the last before the runner carried
  # lines out itself): the cycle as it was, against the same simulator.
  if [ -n "${KIT_BEFORE:-}" ]; then
    telso_before="env -u COMSPEC KOMDRV_PORT=$port $KIT_BEFORE/TELSO '$work/addins/*.ADI'"
    "$interleave" --pairs "$pairs" --row "TELSO, 20 add-ins of 4 KiB, against the build in KIT_BEFORE" \
      "in-process" "$telso_in" "before" "$telso_before"
  fi
fi
