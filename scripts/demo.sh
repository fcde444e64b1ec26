#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the kit and runs it on the documents of samples/: first veskan sync,
# which keeps the organiser simulator in step with the folder, twice, the
# second time sending nothing, as nothing changed; then FOLMA, which leaves the
# add-ins beside the documents, and the preview page of them (adi-inspect
# --html), which stays in build/demo/; then the kit's older way, FOLMA_TX,
# which sends each add-in through TELSO, ADDDRV, TELSOP and DELDRV, as it would
# to a JW360 on /dev/ttyUSB0, whatever the organiser holds. Last it shows what
# the organiser received, each add-in as the simulator verified it.
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build >/dev/null
cmake --build build -j "$jobs" >/dev/null
kit="$PWD/build/kit"
orgsim="$PWD/build/tools/orgsim"
inspect="$PWD/build/tools/inspector/adi-inspect"
preview="$PWD/build/demo/samples.html"

simulator_name="organiser simulator"
. scripts/simulator.sh

# samples/modern, a folder as people keep them today, is made by
# scripts/make_modern_samples.py; both runs walk it with the rest of samples/.
# The programs make their add-ins beside the documents (and FOLMA_TX deletes
# them once sent): each run works on a copy of samples/ of its own, under the
# same name, so that every path reads as it would for the user.
mkdir "$work/sync" "$work/folma" "$work/chain"
cp -R samples "$work/sync/samples"
cp -R samples "$work/folma/samples"
cp -R samples "$work/chain/samples"

# The batch builders spell a path as DOS does, SAMPLES\TRIPS\ITINERARY.TXT;
# the account shows it as the user gave it, samples/trips/itinerary.txt: each
# folder, and a document that is on disk, in its own spelling. $2 is the folder
# the run was started in.
as_given() {
  local path=${1//\\//} done='' part entry name found
  local IFS=/
  for part in $path; do
    found=$part
    if [ ! -e "$2/$done$part" ]; then
      for entry in "$2/$done"*; do
        name=${entry##*/}
        if [ "${name,,}" = "${part,,}" ]; then
          found=$name
          break
        fi
      done
    fi
    done+=$found/
  done
  printf '%s\n' "${done%/}"
}

# One line for each thing that happened: a document read, an add-in sent,
# a message; the programs' banners, blank lines and progress are left out. $1
# is the folder the run was started in.
account() {
  local line
  while IFS= read -r line; do
    line=${line%$'\r'}
    line=${line##*$'\r'}
    case $line in
      '' | *'creator for VESKAN' | 'Ready to Send' | 'Sending: '* | 'tarvo: waiting for the organiser'*) ;;
      'read '*) echo "    read $(as_given "${line#read }" "$1")" ;;
      'Sending done: '*) echo "    sent $(as_given "${line#Sending done: }" "$1")" ;;
      sent:* | Sent:*) ;;
      *) echo "    $line" ;;
    esac
  done
}

# A device registry of the demo's own, so that a driver the user has loaded is
# not touched.
export KIT_DEVICE_REGISTRY="$work/devices"
unset COMSPEC

mkdir "$work/organiser"
start_simulator "$work/organiser.log" --uploads=0 --out="$work/organiser"

echo "The organiser simulator waits on $port, where the cable would be."
echo
export KOMDRV_PORT="$port"

# veskan sync: the add-ins of every document the organiser was not sent, made
# outside the folder; the second run finds every document in the record.
for run in first second; do
  echo "\$ veskan sync samples"
  set +e
  (cd "$work/sync" && "$kit/veskan" sync samples 2>&1) | sed 's/^/    /'
  sync_status=${PIPESTATUS[0]}
  set -e
  echo "    (ended with status $sync_status)"
  echo
done
echo "The second run sent nothing: the organiser holds every document's add-ins."
echo "veskan history lists them, veskan status says what a sync would do."
echo

echo "\$ FOLMA samples"
(cd "$work/folma" && "$kit/FOLMA" samples 2>&1) | account "$work/folma"
echo
echo "The add-ins it made beside them:"
(cd "$work/folma" && find samples -iname '*.adi' | LC_ALL=C sort | sed 's/^/    /')
mkdir -p "${preview%/*}"
if (cd "$work/folma" && "$inspect" --html samples "$preview" >/dev/null); then
  echo
  echo "What the organiser will show of them, before anything is sent: $preview"
fi
echo

echo "The kit's older way, FOLMA_TX, sends everything it is given again:"
echo "\$ KOMDRV_PORT=$port FOLMA_TX samples"
set +e
(cd "$work/chain" && KOMDRV_PORT="$port" "$kit/FOLMA_TX" samples 2>&1) | account "$work/chain"
status=${PIPESTATUS[0]}
set -e

stop_simulator

echo
echo "What the organiser received, as the simulator checked it:"
echo
printf '    %-15s %-9s %7s  %-11s %s\n' FILE VIEWER BYTES CHECKSUM TITLE
log="$work/organiser.log"
# The simulator's line for each file it stored: a sound add-in's goes on with
# its viewer, checksum and title; for any other file a fault line says why.
stored='^orgsim: upload [0-9]*: stored \([^:]*\): \([0-9]*\) bytes in [0-9]* blocks, [0-9]* laps'
sound='; add-in for \([^,]*\), checksum \([0-9a-f]*\) holds, title "\(.*\)"$'
sed -n "s/$stored$sound/\1|\3|\2|\4|\5/p" "$log" |
  while IFS='|' read -r file viewer bytes checksum title; do
    printf '    %-15s %-9s %7s  %-11s %s\n' "$file" "$viewer" "$bytes" "$checksum ok" "$title"
  done
sed -n 's/^orgsim: upload [0-9]*: fault: \(.*\) is not a sound add-in: /    \1  BAD: /p' "$log"
received=$(grep -c "$stored" "$log" || true)
verified=$(grep -c "$stored$sound" "$log" || true)
left=$(find "$work/chain/samples" -iname '*.adi' | wc -l)
echo
echo "$received add-ins arrived, $verified of them sound; $left left behind in samples/;" \
  "FOLMA_TX ended with status $status."
