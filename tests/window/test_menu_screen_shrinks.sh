#!/usr/bin/env bash
# The screen shrinks under the open menu (xrandr from 1280x1024 to 800x600): a
# menu that the screen no longer shows hides, quietly (no Menu_Closed), and
# lets go of the pointer, so the next right press on Form1 shows it again; a
# menu that the screen still shows in part stays. Uses the probe, whose stdout
# carries the event log. The screen gets its size back at the end.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/window/lib.sh
source "$here/lib.sh"
needs_pointer
# shellcheck source=tests/window/menu_focus.sh
source "$here/menu_focus.sh"

probe=${2:?usage: test_menu_screen_shrinks.sh <picpopup-demo> <picpopup-demo-probe>}
command -v xrandr >/dev/null 2>&1 || fail "xrandr not found; run scripts/deps.sh test"

output=$(xrandr 2>/dev/null | awk '$2 == "connected" { print $1; exit }')
[[ -n $output ]] || skip "the X server names no connected RandR output"
read -r full_w full_h < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
[[ $full_w -ge 1280 && $full_h -ge 1024 ]] || skip "the screen is ${full_w}x${full_h}, smaller than 1280x1024"
full_mode=$(xrandr | awk '/\*/ { print $1; exit }')

# set_screen <w> <h>: switches the output to a w x h mode (added if the server
# lacks one, as Xvfb does) and the screen to that size.
set_screen() {
  local mode="${1}x${2}"
  if ! xrandr | grep -q "^ *$mode "; then
    xrandr --newmode "$mode" 40 "$1" $(( $1 + 40 )) $(( $1 + 168 )) $(( $1 + 256 )) \
      "$2" $(( $2 + 1 )) $(( $2 + 5 )) $(( $2 + 28 )) 2>/dev/null || true
    xrandr --addmode "$output" "$mode" 2>/dev/null || true
  fi
  xrandr --output "$output" --mode "$mode" --fb "$mode"
}
restore_screen() { xrandr --output "$output" --mode "$full_mode" --fb "${full_w}x${full_h}" 2>/dev/null || true; }
trap 'restore_screen; _wt_cleanup' EXIT

start_form "$probe"
activate_window "$FORM_WIN" || fail "could not activate Form1"

# menu_at_screen <x> <y>: a right press on Form1 at that screen pixel and the
# menu there.
menu_at_screen() {
  xdotool mousemove "$1" "$2" click 3
  wait_menu_at "$1" "$2" "right press at $1,$2"
}

# place_form: moves Form1 so that its bare surface (client x 0-150, left of
# the list box) spans x=800, where the screen will end; sets fx, fy (client).
place_form() {
  xdotool windowmove "$FORM_WIN" 700 300 2>/dev/null || true
  wait_until "$WT_TIMEOUT" _form_placed || fail "Form1 did not move to 700,300"
}
_form_placed() {
  read -r fx fy _ _ < <(window_geometry "$FORM_WIN") || return 1
  (( fx >= 690 && fx <= 710 ))
}

# Case 1: the focused menu wholly beyond x=800 hides quietly when the screen
# shrinks to 800x600.
place_form
menu_at_screen 820 $(( fy + 40 ))
focus_next_row
set_screen 800 600
wait_menu_hidden "the screen shrank to 800x600 under the focused menu"
restore_screen
activate_window "$FORM_WIN" || fail "could not activate Form1 after the screen grew back"
# The grab went with the menu: this press reaches Form1 and shows the menu.
read -r fx fy _ _ < <(window_geometry "$FORM_WIN") || fail "cannot read Form1's geometry"
menu_at_screen $(( fx + 20 )) $(( fy + 30 ))
focus_next_row
pass "a focused menu the screen no longer shows hides quietly and lets go of the pointer"

# Case 2: a menu the smaller screen still shows in part (across x=800) stays;
# the row entry after the change shows it had its chance to hide, and raises
# no Menu_Closed before it.
xdotool mousemove 3 3 click 1
wait_menu_hidden "a click on the desktop"
activate_window "$FORM_WIN" || fail "could not activate Form1"
place_form
menu_at_screen 750 $(( fy + 40 ))
set_screen 800 600
enter_next_row
window_mapped "$MENU_WIN" || fail "the menu, still partly on the 800x600 screen, was hidden"
restore_screen
pass "a menu the smaller screen still shows in part stays shown"
