#!/usr/bin/env bash
# Showing the menu from Form1 and hiding it by clicking elsewhere: where the
# menu appears and how big it is, that showing it leaves Form1 active, which
# presses show nothing, and that a click outside an active menu hides it
# without a Menu_Closed event. Uses the probe, whose stdout carries the log.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/window/lib.sh
source "$here/lib.sh"
needs_pointer
# shellcheck source=tests/window/menu_focus.sh
source "$here/menu_focus.sh"

probe=${2:?usage: test_menu_show.sh <picpopup-demo> <picpopup-demo-probe>}

# Bare surface points of Form1's client area (left of the list box, off the
# button); HIDE_X/HIDE_Y is outside every menu this script shows.
HIDE_X=20 HIDE_Y=100

# Hides an active menu by a left click on Form1's bare surface.
hide_by_form_click() {
  pointer_on_form "$HIDE_X" "$HIDE_Y"
  xdotool click 1
  wait_menu_hidden "a click on Form1 while the menu was active"
}

start_form "$probe"
activate_window "$FORM_WIN" || fail "could not activate Form1"

# Case 1: a right press on the bare surface shows the menu with its top-left
# corner on the pointer's pixel, without taking the activation from Form1.
read -r px py < <(form_point 100 50) || fail "cannot read Form1's geometry"
xdotool mousemove "$px" "$py" click 3
wait_menu_at "$px" "$py" "right click on Form1's bare surface"
[[ $MENU_H -eq $(( (MENU_CONTENT_H * 15 + 90) / 15 )) ]] ||
  fail "the menu is $MENU_H px high, expected 111 (its rows plus 90 twips)"
(( MENU_W >= 60 && MENU_W <= 200 )) || fail "the menu is $MENU_W px wide, expected 60-200"
_wt_has_focus "$FORM_WIN" ||
  fail "showing the menu moved the X focus to $(focus_window), expected Form1 ($FORM_WIN) to keep it"
first_menu=$MENU_WIN
# A second show moves the same window. The window manager handles that move
# after any activation request the first show made, so Form1 still being
# active afterwards means the first show did not ask for it.
show_menu_on_form 130 10
[[ $MENU_WIN == "$first_menu" ]] || fail "the second show mapped another window ($MENU_WIN, first $first_menu)"
[[ $MENU_H -eq 111 ]] || fail "after a second show the menu is $MENU_H px high, expected 111"
_wt_has_focus "$FORM_WIN" ||
  fail "showing the menu moved the X focus to $(focus_window), expected Form1 ($FORM_WIN) to keep it"
expect_no_log "$DEMO_PID" "showing the menu"
pass "right press shows the ${MENU_W}x${MENU_H} menu at the pointer, Form1 stays active"

# Case 2: once the menu is active, a click on Form1 hides it. The hide is
# quiet: the next logged line after it is the next row entry, not Menu_Closed.
focus_next_row
hide_by_form_click
show_menu_on_form 100 50
focus_next_row
pass "a click on Form1 hides the active menu without Menu_Closed"

# Case 3: the same with a click on the desktop (outside every window).
xdotool mousemove 5 5 click 1
wait_menu_hidden "a click on the desktop while the menu was active"
show_menu_on_form 100 50
focus_next_row
hide_by_form_click
pass "a click on the desktop hides the active menu without Menu_Closed"

# Case 4: presses that must not show the menu. After each, a right press on
# the bare surface at the second point must show the menu there. That point
# lies on a row of a menu the first press would have shown, so a wrongly shown
# menu takes that press on its row and stays put, and the wait fails.
#   xdotool button, first point, second point, what
cases=(
  "1 10 40 50 50 left press on the bare surface"
  "2 10 40 50 50 middle press on the bare surface"
  "3 160 100 200 165 right press on the list box"
  "3 10 130 100 140 right press on the button"
)
for c in "${cases[@]}"; do
  read -r button x1 y1 x2 y2 what <<<"$c"
  pointer_on_form "$x1" "$y1"
  xdotool click "$button"
  read -r px py < <(form_point "$x2" "$y2") || fail "cannot read Form1's geometry"
  xdotool mousemove "$px" "$py" click 3
  wait_until "$WT_TIMEOUT" _wt_menu_at "$px" "$py" ||
    fail "after a $what the right press at client $x2,$y2 did not show the menu there (did the $what show it?); the demo's mapped windows:$(_wt_demo_windows)"
  expect_no_log "$DEMO_PID" "$what"
  focus_next_row
  hide_by_form_click
  pass "a $what shows no menu"
done

# Case 5: what the menu window is to the desktop: a popup menu no window
# manager manages (override-redirect, of type _NET_WM_WINDOW_TYPE_POPUP_MENU),
# so it has no frame, no taskbar, pager or Alt+Tab entry (the window manager's
# client list is what those show), and cannot be minimised: a minimise request
# leaves it shown. The activation of Form1 asked after that request is handled
# after it, so once Form1 has the focus the request has had its effect.
show_menu_on_form 100 50
popup_checks
xdotool windowminimize "$MENU_WIN" 2>/dev/null || true
activate_window "$FORM_WIN" || fail "could not activate Form1 after the minimise request"
window_mapped "$MENU_WIN" || fail "a minimise request hid the menu"
pass "the menu is an override-redirect popup menu, unmanaged, out of every list, not minimisable"

# Case 6: Alt+F4 while the menu is the active window closes the menu, not the
# program: the menu has no control box, so the request only hides it, and it
# shows again on the next right press.
focus_next_row
xdotool key --clearmodifiers alt+F4
wait_menu_hidden "Alt+F4 on the active menu"
window_mapped "$FORM_WIN" || fail "Alt+F4 on the active menu closed Form1"
show_menu_on_form 100 50
expect_no_log "$DEMO_PID" "Alt+F4 on the active menu"
pass "Alt+F4 on the active menu hides it; the next right press shows it again"
