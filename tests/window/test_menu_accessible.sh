#!/usr/bin/env bash
# What a screen reader sees of the shown menu, through a private accessibility
# bus, with pyatspi: a popup menu of five items and a separator in order; after
# a real hover the hovered item is the focused one, and the focus moves with the
# keys, never to the menu's hidden text box; the press action of "Save as ..."
# clicks it. Uses the probe, whose stdout carries the log.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
probe=${2:?usage: test_menu_accessible.sh <picpopup-demo> <picpopup-demo-probe>}
# shellcheck source=tests/window/a11y.sh
source "$here/a11y.sh"
a11y_session "$@"
# shellcheck source=tests/window/lib.sh
source "$here/lib.sh"
needs_pointer
# shellcheck source=tests/window/menu_focus.sh
source "$here/menu_focus.sh"

a11y_start
a11y_watch_focus
start_form_accessible "$probe"
show_menu_on_form 20 30

# The tree: the shown menu's role, its items in order and the separator.
a11y_probe tree "$DEMO_PID" || fail "the menu's accessible tree is not as expected"
pass "the shown menu is a popup menu of New, Open ..., Save, Save as ..., a separator and Exit"

# A real hover focuses the item; the focus follows the keys.
enter_row 2
a11y_probe focused "$DEMO_PID" "Save" || fail "hovering row 2 did not focus the item Save"
wait_menu_focused "hovering row 2"
xdotool key Down
a11y_probe focused "$DEMO_PID" "Save as ..." || fail "Down did not focus the item Save as ..."
# Every focus change since the hover, as the listener saw them: the two items,
# nothing else (no "text|" for the hidden text box, no duplicates).
focus_since_hover() { sed -n '/^menu item|/,$p' "$A11Y_FOCUS_LOG"; }
two_focus_changes() { [[ $(focus_since_hover | wc -l) -ge 2 ]]; }
wait_until "$WT_TIMEOUT" two_focus_changes ||
  fail "the focus listener saw [$(tr '\n' ' ' <"$A11Y_FOCUS_LOG")]"
got=$(focus_since_hover)
[[ $got == $'menu item|Save\nmenu item|Save as ...' ]] ||
  fail "focus changes after the hover: [${got//$'\n'/, }], expected [menu item|Save, menu item|Save as ...]"
pass "a hover focuses the item under the pointer and Down the next one; the text box never has the focus"

# The press action does what a click does: the menu hides and Click is raised.
a11y_probe press "$DEMO_PID" "Save as ..." || fail "pressing Save as ... failed"
WT_LOG_CONTEXT="press action of Save as ..." expect_log "$DEMO_PID" "Click on 3"
wait_menu_hidden "the press action of Save as ..."
pass "the press action of Save as ... logs Click on 3 and hides the menu"

# Pressing Exit unloads the demo from inside the accessibility call that pressed
# it: the program ends normally (under the sanitizers: no use after free, no leak).
show_menu_on_form 20 30
a11y_probe press "$DEMO_PID" "Exit" || fail "pressing Exit failed"
WT_LOG_CONTEXT="press action of Exit" expect_log "$DEMO_PID" "Click on 4"
status=$(wait_exit "$DEMO_PID" 20) || fail "the demo did not end after Exit was pressed"
[[ $status -eq 0 ]] || fail "the demo ended with status $status after Exit was pressed"
pass "the press action of Exit ends the demo normally"
