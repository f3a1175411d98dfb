#!/usr/bin/env bash
# By hand, not part of the test command: runs the Orca screen reader (Debian 12:
# Orca 43, package orca) headless on the demo, opens the menu from the keyboard
# (the context-menu key, Down, Down, Escape) and prints what Orca would say.
#   tests/window/orca_speech.sh build/demo/picpopup-demo
# Orca refuses to run twice for one user, so two runs at once (or an Orca of
# your own) make it fail; that is why the test command does not run it.
set -euo pipefail
demo=${1:?usage: orca_speech.sh <picpopup-demo>}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
command -v orca >/dev/null || { echo "orca is not installed (Debian: apt-get install orca)" >&2; exit 1; }
if [[ -z ${ORCA_SPEECH_BUS:-} ]]; then
  ORCA_SPEECH_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
# shellcheck source=scripts/xsession.sh
source "$root/scripts/xsession.sh"
dir=$(mktemp -d)
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  xsession_stop
  rm -rf "$dir"
}
trap cleanup EXIT
xsession_start openbox >/dev/null
unset QT_QPA_PLATFORM
mkdir -m 700 "$dir/runtime"
export XDG_RUNTIME_DIR=$dir/runtime
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$dir/bus.log" 2>&1 &
pids+=("$!")
log=$dir/orca.log
orca -u "$dir/prefs" --debug-file="$log" >"$dir/orca.out" 2>&1 &
pids+=("$!")

# settle: waits (up to 20 s) until Orca's log has not grown for 2 s. (Orca writes its
# log in bursts, so which key a line answers is told by the order, not by the time.)
size() { stat -c %s "$log" 2>/dev/null || echo 0; }
settle() {
  local deadline=$(( SECONDS + 20 )) last quiet=0
  last=$(size)
  while [[ $quiet -lt 20 && $SECONDS -lt $deadline ]]; do
    sleep 0.1
    if [[ $(size) == "$last" ]]; then quiet=$(( quiet + 1 )); else last=$(size) quiet=0; fi
  done
}
settle
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$demo" >"$dir/demo.log" 2>&1 &
pids+=("$!")
win=""
for _ in $(seq 200); do
  win=$(xdotool search --onlyvisible --name 'Try PopUp Menu' 2>/dev/null | head -n 1) && [[ -n $win ]] && break
  sleep 0.1
done
[[ -n $win ]] || { echo "the demo showed no window" >&2; exit 1; }
xdotool windowactivate "$win"
settle
for key in Menu Down Down Escape; do
  xdotool key "$key"
  settle
done
echo "keys: the window activated, then Menu, Down, Down, Escape; Orca said:"
grep 'SPEECH OUTPUT' "$log" | sed "s/.*SPEECH OUTPUT: //; s/{'established'.*//"
