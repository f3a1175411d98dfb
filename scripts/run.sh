#!/usr/bin/env bash
# Builds and runs the demo.
#   scripts/run.sh              on the current display
#   scripts/run.sh --headless   on a private virtual display: saves a
#                               screenshot of the start-up window, closes the
#                               demo and prints the screenshot's path
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
demo=build/demo/picpopup-demo
title="Try PopUp Menu : Right Click on the Form"
shot=build/screenshot.png

die() { echo "run.sh: $*" >&2; exit 1; }
# A step that fails under set -e says which one it was.
trap 'echo "run.sh: line $LINENO failed (status $?): $BASH_COMMAND" >&2' ERR

case "${1:-}" in
  "") headless=no ;;
  --headless) headless=yes ;;
  *) echo "usage: scripts/run.sh [--headless]" >&2; exit 1 ;;
esac

if [[ $headless == no ]]; then
  if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    echo "picpopup-demo: no display found; run 'scripts/run.sh --headless' to run it under Xvfb and save a screenshot" >&2
    exit 1
  fi
  bash scripts/deps.sh build
  bash scripts/build.sh build
  exec "$demo"
fi

bash scripts/deps.sh headless
bash scripts/build.sh build

# shellcheck source=scripts/xsession.sh
source scripts/xsession.sh
demo_pid=""
work=$(mktemp -d "${TMPDIR:-/tmp}/picpopup-run.XXXXXX")
cleanup() {
  if [[ -n $demo_pid ]] && kill -0 "$demo_pid" 2>/dev/null; then
    kill -TERM "$demo_pid" 2>/dev/null || true
    wait "$demo_pid" 2>/dev/null || true
  fi
  xsession_stop
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
xsession_start

now_us() { local t=${EPOCHREALTIME}; echo "${t//[^0-9]/}"; }
demo_alive() { kill -0 "$demo_pid" 2>/dev/null && [[ $(awk '{print $3}' "/proc/$demo_pid/stat" 2>/dev/null) != Z ]]; }
fail_with_log() {
  echo "run.sh: $*" >&2
  echo "--- output of the demo:" >&2
  tail -n 30 "$work/demo.log" >&2 || true
  xsession_dump
  exit 1
}

[[ -n ${XDG_RUNTIME_DIR:-} ]] || { mkdir -m 700 "$work/runtime"; export XDG_RUNTIME_DIR=$work/runtime; }
QT_QPA_PLATFORM=xcb "$demo" </dev/null >"$work/demo.log" 2>&1 &
demo_pid=$!

# The demo's mapped window with exactly our title.
find_window() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$demo_pid" 2>/dev/null); do
    [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$title" ]] && { echo "$id"; return 0; }
  done
  return 1
}

win=""
deadline=$(( $(now_us) + 30000000 ))
until win=$(find_window); do
  demo_alive || fail_with_log "the demo exited before showing its window"
  [[ $(now_us) -lt $deadline ]] || fail_with_log "no window titled '$title' within 30 s"
  sleep 0.05
done

# Mapped is not painted: wait until the window shows more than one colour
# and the screen stops changing between two captures.
prev=""
deadline=$(( $(now_us) + 10000000 ))
while [[ $(now_us) -lt $deadline ]]; do
  colours=$(import -window "$win" -format %k info: 2>/dev/null || echo 0)
  cur=$(import -window root rgb:- 2>/dev/null | md5sum)
  [[ $colours -gt 1 && $cur == "$prev" ]] && break
  prev=$cur
  sleep 0.1
done
import -window root "$shot" || fail_with_log "could not save the screenshot to $shot"

# Close it as a user would, with Alt+F4 through the window manager.
xdotool windowactivate "$win" 2>/dev/null || true
deadline=$(( $(now_us) + 10000000 ))
until [[ $(xdotool getactivewindow 2>/dev/null) == "$win" ]]; do
  [[ $(now_us) -lt $deadline ]] || fail_with_log "could not activate the demo's window"
  sleep 0.05
done
xdotool key --clearmodifiers alt+F4 || fail_with_log "could not send Alt+F4"
deadline=$(( $(now_us) + 10000000 ))
while demo_alive; do
  [[ $(now_us) -lt $deadline ]] || fail_with_log "the demo did not exit within 10 s of Alt+F4"
  sleep 0.05
done
status=0
wait "$demo_pid" || status=$?
demo_pid=""
[[ $status -eq 0 ]] || fail_with_log "the demo exited with status $status"

echo "$root/$shot"
