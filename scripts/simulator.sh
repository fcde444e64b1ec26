# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the demo and the benchmarks that send add-ins to the organiser
# simulator, after they set $orgsim to it (and, to name it otherwise when it
# does not start, $simulator_name). Makes the scratch folder $work, which goes
# at the end with a simulator still running, and gives the two functions below.
work=$(mktemp -d)
sim=
cleanup() {
  if [ -n "$sim" ]; then kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# start_simulator LOG ARGUMENT...: the simulator started with the arguments,
# its account in LOG; $sim is its process and $port names its line.
start_simulator() {
  local log=$1
  shift
  : >"$log"
  "$orgsim" "$@" >"$log" 2>&1 &
  sim=$!
  port=
  for _ in $(seq 500); do
    port=$(sed -n 's/^orgsim: line //p' "$log")
    [ -n "$port" ] && return
    sleep 0.01
  done
  echo "the ${simulator_name:-simulator} did not start:" >&2
  cat "$log" >&2
  exit 1
}
stop_simulator() {
  kill "$sim" 2>/dev/null || true
  wait "$sim" 2>/dev/null || true
  sim=
}
