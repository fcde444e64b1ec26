#!/usr/bin/env bash
# Builds the kit and runs it on the documents of samples/: first FOLMA, which
# leaves the add-ins beside the documents; then the whole chain, FOLMA&TX,
# which sends each add-in to the organiser simulator through TELSO, ADDDRV,
# TELSOP and DELDRV, as it would to a JW360 on /dev/ttyUSB0. Then it shows what
# the organiser received, each add-in as the simulator verified it.
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build >/dev/null
cmake --build build -j "$jobs" >/dev/null
kit="$PWD/build/kit"
orgsim="$PWD/build/tools/orgsim"

work=$(mktemp -d)
sim=
cleanup() {
  if [ -n "$sim" ]; then kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The programs make their add-ins beside the documents (and FOLMA&TX deletes
# them once sent): they work on copies, so samples/ stays as it is.
cp -R samples "$work/folma"
cp -R samples "$work/samples"

echo "\$ FOLMA samples"
"$kit/FOLMA" "$work/folma" 2>&1 | grep '^read ' | sed "s|$work/folma|SAMPLES|I; s/^/    /"
echo
echo "The add-ins it made beside them:"
(cd "$work/folma" && find . -iname '*.adi' | LC_ALL=C sort | sed 's|^\./|    |')
echo
# A device registry of the demo's own, so that a driver the user has loaded is
# not touched.
export KIT_DEVICE_REGISTRY="$work/devices"
unset COMSPEC

mkdir "$work/organiser"
"$orgsim" --uploads=0 --out="$work/organiser" >"$work/organiser.log" 2>&1 &
sim=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's/^orgsim: line //p' "$work/organiser.log")
  [ -n "$port" ] && break
  sleep 0.05
done
if [ -z "$port" ]; then
  echo "the organiser simulator did not start:" >&2
  cat "$work/organiser.log" >&2
  exit 1
fi

echo "The organiser simulator waits on $port, where the cable would be."
echo
echo "\$ KOMDRV_PORT=$port FOLMA&TX samples"
set +e
if [ -t 1 ]; then
  KOMDRV_PORT="$port" "$kit/FOLMA&TX" "$work/samples"
  status=$?
else
  # In a log, the progress line that overwrites itself on a terminal would be
  # a run of counts: it is left out.
  KOMDRV_PORT="$port" "$kit/FOLMA&TX" "$work/samples" 2>&1 | tr '\r' '\n' | grep -v '^sent: '
  status=${PIPESTATUS[0]}
fi
set -e

kill "$sim" 2>/dev/null || true
wait "$sim" 2>/dev/null || true
sim=

echo
echo "What the organiser received, as the simulator checked it:"
echo
printf '  %-15s %-9s %7s  %-10s %s\n' FILE VIEWER BYTES CHECKSUM TITLE
log="$work/organiser.log"
# The simulator's line for each file it stored: a sound add-in's goes on with
# its viewer, checksum and title; for any other file a fault line says why.
stored='^orgsim: upload [0-9]*: stored \([^:]*\): \([0-9]*\) bytes in [0-9]* blocks, [0-9]* laps'
sound='; add-in for \([^,]*\), checksum \([0-9a-f]*\) holds, title "\(.*\)"$'
sed -n "s/$stored$sound/\1|\3|\2|\4|\5/p" "$log" |
  while IFS='|' read -r file viewer bytes checksum title; do
    printf '  %-15s %-9s %7s  %-10s %s\n' "$file" "$viewer" "$bytes" "$checksum ok" "$title"
  done
sed -n 's/^orgsim: upload [0-9]*: fault: \(.*\) is not a sound add-in: /  \1  BAD: /p' "$log"
received=$(grep -c "$stored" "$log" || true)
verified=$(grep -c "$stored$sound" "$log" || true)
left=$(find "$work/samples" -iname '*.adi' | wc -l)
echo
echo "$received add-ins arrived, $verified of them sound; $left left behind in samples/;" \
  "FOLMA&TX ended with status $status."
