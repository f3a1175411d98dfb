# shellcheck shell=bash
# A private accessibility bus for a window test, and a screen reader's view of
# the demo through it (atspi_probe.py, pyatspi). Source after lib.sh, from a
# test that runs inside its own session bus (a11y_session below).

A11Y_LAUNCHER=/usr/libexec/at-spi-bus-launcher
A11Y_PROBE="$(dirname "${BASH_SOURCE[0]}")/atspi_probe.py"
A11Y_PIDS=()

# a11y_session "$@": first thing in a test script. Runs the script again inside
# a session bus of its own (dbus-run-session), which goes when the test ends.
a11y_session() {
  [[ -n ${WT_A11Y_SESSION:-} ]] && return 0
  command -v dbus-run-session >/dev/null 2>&1 ||
    { echo "FAIL: dbus-run-session not found; run scripts/deps.sh test" >&2; exit 1; }
  WT_A11Y_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
}

# Asking for the address before the launcher owns the name would start a second
# launcher through D-Bus activation: wait for the owner first.
_a11y_bus_owned() {
  dbus-send --session --dest=org.freedesktop.DBus --print-reply=literal /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true
}

_a11y_bus_address() {
  local a
  a=$(dbus-send --session --dest=org.a11y.Bus --print-reply=literal /org/a11y/bus \
        org.a11y.Bus.GetAddress 2>/dev/null) || return 1
  a=$(echo "$a" | xargs)
  [[ -n $a ]] && echo "$a"
}

# The processes below one of ours, deepest first.
_a11y_descendants() {
  local child
  for child in $(pgrep -P "$1" 2>/dev/null); do
    _a11y_descendants "$child"
    echo "$child"
  done
}

_a11y_cleanup() {
  local pid p
  for pid in "${A11Y_PIDS[@]}"; do
    for p in $(_a11y_descendants "$pid") "$pid"; do kill -TERM "$p" 2>/dev/null || true; done
  done
  A11Y_PIDS=()
}

# a11y_start: starts the accessibility bus on the session bus and sets A11Y_BUS to
# its address. pyatspi is sent there directly (not to a bus an X root property
# may name). The demo finds it through the session bus: Qt 6.4 given the address
# in AT_SPI_BUS_ADDRESS connects but never registers the application.
a11y_start() {
  [[ -x $A11Y_LAUNCHER ]] || fail "$A11Y_LAUNCHER not found; run scripts/deps.sh test"
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
    fail "pyatspi not found for /usr/bin/python3; run scripts/deps.sh test"
  trap '_a11y_cleanup; _wt_cleanup' EXIT
  "$A11Y_LAUNCHER" --launch-immediately >"$WT_DIR/a11y-bus.log" 2>&1 &
  A11Y_PIDS+=("$!")
  wait_until "$WT_TIMEOUT" _a11y_bus_owned || fail "the accessibility bus did not start"
  A11Y_BUS=$(_a11y_bus_address)
}

# a11y_probe <command> [args...]: runs atspi_probe.py (no display needed).
a11y_probe() { env -u DISPLAY AT_SPI_BUS_ADDRESS="$A11Y_BUS" /usr/bin/python3 "$A11Y_PROBE" "$@"; }

# a11y_watch_focus: records every object gaining the focus in $A11Y_FOCUS_LOG,
# one "role|name" a line, from before the demo starts (the program learns at
# start which events a listener wants).
a11y_watch_focus() {
  A11Y_FOCUS_LOG=$WT_DIR/focus.log
  a11y_probe watch >"$A11Y_FOCUS_LOG" 2>"$WT_DIR/focus.err" &
  A11Y_PIDS+=("$!")
  wait_until "$WT_TIMEOUT" grep -qx ready "$A11Y_FOCUS_LOG" ||
    fail "the focus watcher did not start: $(cat "$WT_DIR/focus.err")"
}

# a11y_watch_events: records the events a reader hears of (atspi_probe.py events)
# in $A11Y_EVENT_LOG, from before the demo starts.
a11y_watch_events() {
  A11Y_EVENT_LOG=$WT_DIR/events.log
  a11y_probe events >"$A11Y_EVENT_LOG" 2>"$WT_DIR/events.err" &
  A11Y_PIDS+=("$!")
  wait_until "$WT_TIMEOUT" grep -qx ready "$A11Y_EVENT_LOG" ||
    fail "the event watcher did not start: $(cat "$WT_DIR/events.err")"
}

# start_form_accessible <binary>: start_form, with the program on the buses.
start_form_accessible() {
  start_demo /usr/bin/env -u AT_SPI_BUS_ADDRESS "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS" \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$1"
  FORM_WIN=$(wait_for_window_by_name "$DEMO_TITLE") ||
    fail "the demo showed no window titled '$DEMO_TITLE'"
  wait_until "$WT_TIMEOUT" frame_extents "$FORM_WIN" ||
    fail "the window manager never framed Form1"
  MENU_WIN=""
}
