#!/usr/bin/env bash
# What a screen reader sees of the shown menu on native Wayland, through an accessibility bus on
# the compositor's session bus (Qt's AT-SPI bridge, read with pyatspi as the X11 test does): a
# popup menu of five items and a separator in order; after a real hover the hovered item is the
# focused one, and the focus moves with the keys; the press action of "Save as ..." clicks it.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/wayland/lib.sh
source "$here/lib.sh"

probe=${2:?usage: test_menu_accessible.sh <picpopup-demo> <picpopup-demo-probe>}
launcher=/usr/libexec/at-spi-bus-launcher
reader=$(cd "$here/../window" && pwd)/atspi_probe.py
KEY_DOWN=108

[[ -x $launcher ]] || fail "$launcher not found; run scripts/deps.sh test"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  fail "pyatspi not found for /usr/bin/python3; run scripts/deps.sh test"
[[ -n ${WLSESSION_BUS:-} ]] || skip "the compositor has no session bus for an accessibility bus"

# The accessibility bus, started here on the compositor's session bus as the session's user,
# and what it starts below it (its own bus daemon, the registry), stopped before the session.
A11Y_PID=""
_a11y_stop() {
  [[ -n $A11Y_PID ]] || return 0
  local p
  for p in $(pgrep -P "$A11Y_PID" 2>/dev/null) "$A11Y_PID"; do kill -TERM "$p" 2>/dev/null || true; done
  A11Y_PID=""
}
trap '_a11y_stop; _wt_cleanup' EXIT
on_bus() { "${WLSESSION_AS[@]}" dbus-send --session --print-reply=literal "$@"; }
_a11y_owned() {
  on_bus --dest=org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
    string:org.a11y.Bus 2>/dev/null | grep -q true
}
"${WLSESSION_AS[@]}" "$launcher" --launch-immediately >"$WT_DIR/a11y-bus.log" 2>&1 &
A11Y_PID=$!
wait_until "$WT_TIMEOUT" _a11y_owned || fail "the accessibility bus did not start: $(cat "$WT_DIR/a11y-bus.log")"
a11y_bus=$(on_bus --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress | xargs)
[[ -n $a11y_bus ]] || fail "the accessibility bus gave no address"
a11y() { "${WLSESSION_AS[@]}" AT_SPI_BUS_ADDRESS="$a11y_bus" WT_TIMEOUT="$WT_TIMEOUT" /usr/bin/python3 "$reader" "$@"; }

# The probe on the session bus (the bridge finds the accessibility bus there), with the bridge
# on whether or not a reader has asked for it yet.
start_probe "$probe" DBUS_SESSION_BUS_ADDRESS="$WLSESSION_BUS" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
find_form
read -r px py < <(form_point 20 30)
wl to "$px" "$py"
wl click 3
menu_up_at "$px" "$py" "a right press on Form1" 2

# The tree: the shown menu's role, its items in order and the separator.
a11y tree "$DEMO_PID" >/dev/null || fail "the menu's accessible tree is not as expected"
pass "the shown menu is a popup menu of New, Open ..., Save, Save as ..., a separator and Exit"

# A real hover focuses the item; the focus follows the keys.
pointer_on_row 2
expect_log "MouseMove on 2"
a11y focused "$DEMO_PID" "Save" || fail "hovering row 2 did not focus the item Save"
wl key "$KEY_DOWN"
a11y focused "$DEMO_PID" "Save as ..." || fail "Down did not focus the item Save as ..."
pass "a hover focuses the item under the pointer and Down the next one"

# The press action does what a click does: Click, and the menu hides.
before=$(menu_hides)
a11y press "$DEMO_PID" "Save as ..." || fail "pressing Save as ... failed"
WT_CONTEXT="the press action of Save as ..." expect_log "Click on 3"
wait_until "$WT_TIMEOUT" _wt_hides_above "$before" || fail "the press action of Save as ... left the menu up"
pass "the press action of Save as ... logs Click on 3 and hides the menu"
