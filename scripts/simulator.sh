# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the demo and the benchmarks that send add-ins to the organiser
# simulator, after they set $orgsim to it (and, to name it otherwise when it
# does not start, $simulator_name). Makes the scratch folder $work, which goes
# at the end with a simulator still running, with the kit's state and cache
# inside it, and gives the two functions below.
work=$(mktemp -d)
# What the kit records of the organiser (veskan's and TELSO's record, the runs'
# journals) stays in the scratch folder too: the simulator is no organiser of
# the user's.
export XDG_STATE_HOME="$work/state" XDG_CACHE_HOME="$work/cache"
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
