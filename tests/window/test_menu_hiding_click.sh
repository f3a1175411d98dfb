#!/usr/bin/env bash
# The press that hides a focused menu (one whose row was entered, so that it
# grabs the pointer): over a window of the menu's own program it hides the menu
# and then reaches that window, as if the menu had not been there; over another
# program's window it goes no further. Uses the probe, whose stdout carries the
# event log.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/window/lib.sh
source "$here/lib.sh"
needs_pointer
# shellcheck source=tests/window/menu_focus.sh
source "$here/menu_focus.sh"

probe=${2:?usage: test_menu_hiding_click.sh <picpopup-demo> <picpopup-demo-probe>}
use_default_palette
command -v xmessage >/dev/null 2>&1 || fail "xmessage not found; run scripts/deps.sh test"

# The band of a row right of its caption, in the last grab_menu.
band_colour_is() {
  local top=${MENU_ROW_TOP[$1]} c=$2
  grab_menu || return 1
  want_menu_pixels "$c" $(( MENU_W - 2 * MENU_INSET - 6 )) $(( top + 2 )) 12 0 1 "band of row $1"
}

# Another program, whose only button ends it: a press that reached it would.
OTHER_TITLE="PicPopup test: another program"
start_demo /usr/bin/xmessage -title "$OTHER_TITLE" -geometry 240x120+900+40 -buttons "quit:0" ""
other_pid=$DEMO_PID
OTHER_WIN=$(wait_for_window_by_name "$OTHER_TITLE") || fail "the other program showed no window"
wait_until "$WT_TIMEOUT" frame_extents "$OTHER_WIN" || fail "the window manager never framed the other program"

start_form "$probe"
activate_window "$FORM_WIN" || fail "could not activate Form1"

# Case 1: a right press on Form1's bare surface, outside the focused menu,
# hides it and shows it again at the press, as a right press does when no
# menu is open; the X focus stays with Form1.
show_menu_on_form 100 50
focus_next_row
show_menu_on_form 30 20
wait_until "$WT_TIMEOUT" _wt_has_focus "$FORM_WIN" ||
  fail "after the right press the X focus is on $(focus_window), expected Form1 ($FORM_WIN)"
pass "a right press on Form1 with the focused menu open shows the menu again at the press"

# Case 2: a click on "Other Color" with the focused menu open hides the menu
# and reaches the button: the next highlight is dark red.
focus_next_row
pointer_on_form 42 142
xdotool click 1
wait_menu_hidden "a click on Other Color while the menu held the focus"
show_menu_on_form 100 50
enter_next_row
pointer_on_menu -2 67
wait_screen "the hover colour after Other Color was clicked with the focused menu open" \
  band_colour_is "$MENU_LAST_ROW" 800000
pass "a click on Other Color with the focused menu open hides it and changes the next highlight"

# Case 3: a click on another program's button with the focused menu open only
# hides the menu: the program is still running.
wait_until "$WT_TIMEOUT" _wt_has_focus "$MENU_WIN" || fail "the menu does not hold the X focus"
read -r ox oy ow oh < <(window_geometry "$OTHER_WIN") || fail "cannot read the other window's geometry"
# xmessage puts its button at the bottom left, under the (empty) message.
bx=$(( ox + 22 )) by=$(( oy + oh - 14 ))
xdotool mousemove "$bx" "$by" click 1
wait_menu_hidden "a click on another program's button while the menu held the focus"
activate_window "$FORM_WIN" || fail "could not activate Form1"
_wt_has_exited "$other_pid" && fail "the click that hid the focused menu reached the other program's button"
# The same click with no menu open ends the program: it was on the button.
xdotool mousemove "$bx" "$by" click 1
status=$(wait_exit "$other_pid" "$WT_TIMEOUT") || fail "a click at $bx,$by is not on the other program's button"
pass "a click on another program's button with the focused menu open goes no further"
