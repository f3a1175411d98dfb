#!/usr/bin/env bash
# Runs one test command many times on a small, busy machine, to show a window test holds under
# load: a private X session (Xvfb and a window manager), the test and two busy loops, all pinned
# to the same two cores.
#   scripts/loop_loaded.sh [--desktop openbox|metacity|xfwm4] RUNS COMMAND [ARGS...]
# Prints each failing run's output and ends with "N failures in RUNS runs" (status 1 if N > 0).
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
desktop=openbox
if [[ ${1:-} == --desktop ]]; then desktop=$2; shift 2; fi
[[ $# -ge 2 ]] || { echo "usage: scripts/loop_loaded.sh [--desktop D] RUNS COMMAND [ARGS...]" >&2; exit 2; }
runs=$1
shift
cores=${LOOP_CORES:-0,1}
taskset -pc "$cores" $$ >/dev/null
# shellcheck source=scripts/xsession.sh
source "$root/scripts/xsession.sh"
busy=()
cleanup() { [[ ${#busy[@]} -gt 0 ]] && kill "${busy[@]}" 2>/dev/null; xsession_stop; }
trap cleanup EXIT
xsession_start "$desktop" || exit 1
unset QT_QPA_PLATFORM
for _ in 1 2; do
  ( while :; do :; done ) &
  busy+=($!)
done
log=$(mktemp)
fails=0
for i in $(seq 1 "$runs"); do
  if ! "$@" >"$log" 2>&1; then
    fails=$(( fails + 1 ))
    echo "--- run $i failed:"
    grep -E 'FAIL|Loc:|Actual|Expected' "$log" | head -n 8
  fi
done
rm -f "$log"
echo "$fails failures in $runs runs"
[[ $fails -eq 0 ]]
