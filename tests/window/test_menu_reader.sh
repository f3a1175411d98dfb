#!/usr/bin/env bash
# The menu as a screen reader hears it when it is driven by the keyboard,
# through a private accessibility bus with pyatspi: the context-menu key focuses
# the first item, Down the next; after the click exactly one object of the
# program is focused; a hover is told once, as the item (not first as the line
# the event log selects); and no event comes from an object outside the tree
# (the menu's hidden text box, its client surface). A row added while the menu
# is shown is on the screen at once, End, Return clicks it, and a reader is told
# (children-changed). Uses the probe, whose stdout carries the log and which
# adds a row when PROBE_ADD_ROW_FILE appears.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
probe=${2:?usage: test_menu_reader.sh <picpopup-demo> <picpopup-demo-probe>}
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
a11y_watch_events
export PROBE_ADD_ROW_FILE=$WT_DIR/add-row
start_form_accessible "$probe"
activate_window "$FORM_WIN" || fail "could not activate Form1"

# _menu_shown: a mapped window of the demo other than Form1; sets MENU_WIN.
_menu_shown() {
  local id
  for id in $(windows_of "$DEMO_PID"); do
    [[ $id == "$FORM_WIN" ]] && continue
    read -r MENU_X MENU_Y MENU_W MENU_H < <(window_geometry "$id") || continue
    MENU_WIN=$id
    return 0
  done
  return 1
}

one_focused() { [[ $(a11y_probe focused-count "$DEMO_PID" 2>"$WT_DIR/focused.txt") == 1 ]]; }

# Case 1: the context-menu key opens the menu on its first item, for a reader too.
xdotool key Menu
wait_until "$WT_TIMEOUT" _menu_shown || fail "the context-menu key showed no menu"
a11y_probe focused "$DEMO_PID" "New" || fail "the context-menu key did not focus the item New"
xdotool key Down
a11y_probe focused "$DEMO_PID" "Open ..." || fail "Down did not focus the item Open ..."
pass "the context-menu key focuses New, Down then Open ..."

# Case 2: after the click, one focused object (the event log), not the hidden row too.
xdotool key Return
WT_LOG_CONTEXT="the context-menu key, Down, Return" expect_log "$DEMO_PID" "Click on 1"
wait_menu_hidden "Return on Open ..."
wait_until "$WT_TIMEOUT" one_focused ||
  fail "after the click these objects are focused: [$(cat "$WT_DIR/focused.txt")], expected one"
pass "after the click exactly one object is focused"

# Case 3: a hover is told as the item alone; the line the log selects for it is not.
show_menu_on_form 20 30
wait_until "$WT_TIMEOUT" one_focused ||
  fail "with the menu shown these objects are focused: [$(cat "$WT_DIR/focused.txt")], expected one"
marker=$(wc -l <"$A11Y_FOCUS_LOG")
enter_row 2
a11y_probe focused "$DEMO_PID" "Save" || fail "hovering row 2 did not focus the item Save"
xdotool key Escape
WT_LOG_CONTEXT="Escape after the hover" expect_log "$DEMO_PID" "Menu_Closed"
wait_menu_hidden "Escape after the hover"
since_hover=$(tail -n +"$(( marker + 1 ))" "$A11Y_FOCUS_LOG" | head -n 1)
[[ $since_hover == "menu item|Save" ]] ||
  fail "the first focus after the hover is [$since_hover], expected [menu item|Save]"
pass "a hover is told once, as the item"

# Case 4: a row added while the menu is shown: the window grows to it, a reader
# is told of the new child, and End, Return clicks it.
menu_height() { local g; g=$(window_geometry "$MENU_WIN") || return 1; echo "${g##* }"; }
height_is() { [[ $(menu_height) == "$1" ]]; }
children_added_since() { tail -n +"$(( $1 + 1 ))" "$A11Y_EVENT_LOG" | grep -q '^object:children-changed:add|popup menu|'; }
activate_window "$FORM_WIN" || fail "could not activate Form1"
xdotool key Menu
wait_until "$WT_TIMEOUT" _menu_shown || fail "the context-menu key showed no menu"
a11y_probe focused "$DEMO_PID" "New" || fail "the context-menu key did not focus the item New"
height=$(menu_height)
marker=$(wc -l <"$A11Y_EVENT_LOG")
touch "$PROBE_ADD_ROW_FILE"
wait_until "$WT_TIMEOUT" height_is $(( height + 19 )) ||
  fail "the menu is $(menu_height) px high after a row was added, expected $(( height + 19 ))"
wait_until "$WT_TIMEOUT" children_added_since "$marker" ||
  fail "no children-changed of the popup menu after a row was added"
xdotool key --delay 60 End Return
WT_LOG_CONTEXT="End, Return after a row was added" expect_log "$DEMO_PID" "Click on 5"
wait_menu_hidden "End, Return after a row was added"
pass "a row added while the menu is shown is on the screen, told to a reader, and End, Return clicks it"

# Case 5: every event came from an object in the tree.
outside=$(grep '|outside$' "$A11Y_EVENT_LOG" || true)
[[ -z $outside ]] || fail "events from objects outside the tree: [${outside//$'\n'/, }]"
pass "no event from an object outside the tree"
