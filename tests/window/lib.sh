# shellcheck shell=bash
# Helpers for window tests written in bash. A test sources this file, gets
# the demo binary as $1 and exits 0 on pass, non-zero on failure, 77 to skip.
#
# Sourcing this file skips the test when there is no X display, and fails it
# when the display has no window manager: the tests check what a user sees
# on a managed desktop (frames, focus, Alt+F4), which a bare server lacks.
#
# Window ids are printed in decimal, as xdotool prints them.
# Deadlines are generous because the tests must also pass on a loaded 2-core
# machine with sanitizer builds; WT_TIMEOUT (seconds) sets the default one.

WT_TIMEOUT=${WT_TIMEOUT:-20}
WT_DEMO_PIDS=()
WT_DIR=""

fail() {
  echo "FAIL: $*" >&2
  _wt_dump_logs
  exit 1
}

pass() { echo "PASS: $*"; }

_wt_now_us() { local t=${EPOCHREALTIME}; echo "${t//[^0-9]/}"; }

# wait_until <seconds> <command...>
# Runs the command every 50 ms until it succeeds. At the deadline prints what
# it waited for and returns 1 (which ends a test running under set -e).
wait_until() {
  local secs=$1
  shift
  local deadline=$(( $(_wt_now_us) + secs * 1000000 ))
  while :; do
    "$@" >/dev/null 2>&1 && return 0
    if [[ $(_wt_now_us) -ge $deadline ]]; then
      echo "FAIL: timed out after ${secs} s waiting for: $*" >&2
      return 1
    fi
    sleep 0.05
  done
}

# Hex or decimal window id to decimal.
_wt_dec() { printf '%d' "$1"; }
_wt_hex() { printf '0x%x' "$1"; }

# Regex-escapes a string for xdotool's --name pattern.
_wt_regex_escape() { printf '%s' "$1" | sed 's/[][\.*^$+?(){}|/]/\\&/g'; }

# Mapped windows whose name is exactly <name>, one id a line.
_wt_windows_named() {
  local name=$1 id
  xdotool search --onlyvisible --name "^$(_wt_regex_escape "$name")\$" 2>/dev/null |
    while read -r id; do
      [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$name" ]] && echo "$id"
    done
  return 0
}

_wt_has_window_named() { [[ -n $(_wt_windows_named "$1") ]]; }

# wait_for_window_by_name <name> [seconds]
# Waits until a mapped window is named exactly <name>; prints its id.
wait_for_window_by_name() {
  local name=$1 secs=${2:-$WT_TIMEOUT}
  wait_until "$secs" _wt_has_window_named "$name" ||
    { echo "FAIL: no mapped window named '$name'" >&2; return 1; }
  local ids
  ids=$(_wt_windows_named "$name")
  echo "${ids%%$'\n'*}"
}

# The window the window manager reports as active, in decimal; 0 for none.
active_window() {
  local hex
  hex=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null |
        sed -n 's/.*window id # \(0x[0-9a-fA-F]*\).*/\1/p')
  [[ -n $hex ]] || { echo 0; return 0; }
  _wt_dec "$hex"
}

_wt_is_active() { [[ $(active_window) == "$(_wt_dec "$1")" ]]; }

# activate_window <id>: asks the window manager to activate it and waits until
# it reports it active. (xdotool's own --sync has no deadline.)
activate_window() {
  xdotool windowactivate "$1" 2>/dev/null || true
  wait_until "$WT_TIMEOUT" _wt_is_active "$1"
}

# window_geometry <id>: prints "x y width height" of the window itself
# (without the frame), x and y relative to the root.
window_geometry() {
  xwininfo -id "$1" 2>/dev/null | awk '
    /Absolute upper-left X:/ { x = $NF }
    /Absolute upper-left Y:/ { y = $NF }
    /^ *Width:/  { w = $NF }
    /^ *Height:/ { h = $NF }
    END { if (w == "") exit 1; print x, y, w, h }'
}

# frame_extents <id>: prints "left right top bottom" of the frame the window
# manager put around the client; fails while the window is not yet managed.
frame_extents() {
  local line
  line=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null) || return 1
  [[ $line == *=* ]] || return 1
  echo "${line#*= }" | tr -d ','
}

_wt_has_wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state'; }

# client_of <id>: the client window (the one carrying WM_STATE) at or below
# <id>, for when all one has is a frame window, e.g. from xwininfo -root.
client_of() {
  local queue=("$(_wt_dec "$1")") w child
  while [[ ${#queue[@]} -gt 0 ]]; do
    w=${queue[0]}
    queue=("${queue[@]:1}")
    if _wt_has_wm_state "$w"; then echo "$w"; return 0; fi
    while read -r child; do
      [[ -n $child ]] && queue+=("$(_wt_dec "$child")")
    done < <(xwininfo -id "$w" -children 2>/dev/null |
             sed -n 's/^ *\(0x[0-9a-fA-F]*\) .*/\1/p')
  done
  return 1
}

# net_wm_state <id>: the _NET_WM_STATE atoms, space separated (may be empty).
net_wm_state() {
  local line
  line=$(xprop -id "$1" _NET_WM_STATE 2>/dev/null) || return 1
  [[ $line == *=* ]] || { echo ""; return 0; }
  echo "${line#*=}" | tr -d ',' | xargs
}

# start_demo <binary> [args...]
# Starts the program in the background on the X display and sets DEMO_PID to
# its process id. Call it directly, not in $(...). Its output goes to a log
# that fail() shows, so sanitizer reports end up in the test output.
start_demo() {
  local bin=$1
  shift
  [[ -x $bin ]] || fail "not an executable: $bin"
  local n=${#WT_DEMO_PIDS[@]}
  local pidfile="$WT_DIR/pid.$n"
  # A wrapper shell waits for the program and records its exit status, so
  # wait_exit can read it from anywhere, even from a command substitution.
  # The program is kept off D-Bus: the tests need no bus, and where none is
  # reachable libdbus leaks a buffer on the failed connect, which
  # LeakSanitizer reports at exit as a failure of ours.
  (
    set +e
    QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=disabled: \
      "$bin" "$@" </dev/null >"$WT_DIR/demo.$n.log" 2>&1 &
    pid=$!
    echo "$pid" >"$pidfile.tmp" && mv "$pidfile.tmp" "$pidfile"
    wait "$pid"
    echo $? >"$WT_DIR/exit.$pid.tmp" && mv "$WT_DIR/exit.$pid.tmp" "$WT_DIR/exit.$pid"
  ) </dev/null >/dev/null 2>&1 &
  wait_until "$WT_TIMEOUT" test -s "$pidfile" || fail "could not start $bin"
  DEMO_PID=$(<"$pidfile")
  WT_DEMO_PIDS+=("$DEMO_PID")
}

_wt_has_exited() { [[ -s $WT_DIR/exit.$1 ]]; }

# wait_exit <pid> <seconds>: waits for a program started by start_demo to end
# and prints its exit status (128+N when killed by signal N).
wait_exit() {
  local pid=$1 secs=$2
  wait_until "$secs" _wt_has_exited "$pid" ||
    { echo "FAIL: process $pid still running after ${secs} s" >&2; return 1; }
  cat "$WT_DIR/exit.$pid"
}

_wt_dump_logs() {
  local f
  [[ -n $WT_DIR ]] || return 0
  for f in "$WT_DIR"/demo.*.log; do
    [[ -s $f ]] || continue
    echo "--- output of the program ($(basename "$f")):" >&2
    tail -n 60 "$f" >&2
  done
}

_wt_cleanup() {
  local pid
  for pid in "${WT_DEMO_PIDS[@]}"; do
    _wt_has_exited "$pid" && continue
    kill -TERM "$pid" 2>/dev/null || true
    wait_until 10 _wt_has_exited "$pid" 2>/dev/null || kill -KILL "$pid" 2>/dev/null || true
  done
  [[ -n $WT_DIR ]] && rm -rf "$WT_DIR"
  WT_DIR=""
}

_wt_wm_running() {
  local hex
  hex=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null |
        sed -n 's/.*window id # \(0x[0-9a-fA-F]*\).*/\1/p')
  [[ -n $hex && $hex != 0x0 ]]
}

if [[ -z ${DISPLAY:-} ]]; then
  echo "SKIP: DISPLAY is not set; window tests need an X display with a window manager"
  exit 77
fi
for _wt_tool in xdotool xprop xwininfo wmctrl; do
  command -v "$_wt_tool" >/dev/null 2>&1 || fail "$_wt_tool not found; run scripts/deps.sh test"
done
unset _wt_tool
wait_until "$WT_TIMEOUT" _wt_wm_running ||
  fail "no window manager on $DISPLAY (scripts/xsession.sh starts one)"

WT_DIR=$(mktemp -d "${TMPDIR:-/tmp}/windowtest.XXXXXX")
# Qt wants a private runtime directory; giving it one keeps warnings about a
# missing one out of the logs.
if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
  mkdir -m 700 "$WT_DIR/runtime"
  export XDG_RUNTIME_DIR=$WT_DIR/runtime
fi
trap _wt_cleanup EXIT
# Turn INT and TERM into a normal exit so the cleanup above still runs.
trap 'exit 130' INT
trap 'exit 143' TERM
