#!/usr/bin/env bash
# The demo on native Wayland (Qt's wayland platform, no XWayland), driven with
# real input through the compositor: the menu is a popup of Form1 at the
# pointer, to the pixel, and at the "File" point; hover, presses and clicks
# raise the events with their values; a press outside the menu takes it down
# quietly; the keyboard is the menu's while it is up; "Exit" ends the demo
# with status 0.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/wayland/lib.sh
source "$here/lib.sh"

probe=${2:?usage: test_menu.sh <picpopup-demo> <picpopup-demo-probe>}

# evdev key codes
KEY_ESC=1 KEY_ENTER=28 KEY_DOWN=108

start_probe "$probe"
find_form

# right_press_on_form <x> <y>: takes a menu that is up down, then a right press on
# Form1's client pixel (x, y) once Form1 is there. PRESS_AT is that pixel on the
# screen ("x y"), EXPOSES_BEFORE the menu's exposes before the press.
right_press_on_form() {
  menu_down
  form_under "$1" "$2"
  PRESS_AT=$(form_point "$1" "$2")
  EXPOSES_BEFORE=$(menu_exposes)
  wl click 3
}

# show_menu_on_form <x> <y> [row]: a right press on Form1's client pixel (x, y),
# and the menu up there (menu_up_at, not entering [row]).
show_menu_on_form() {
  right_press_on_form "$1" "$2"
  # shellcheck disable=SC2086  # "x y"
  menu_up_at $PRESS_AT "a right press on Form1 at client $1,$2" "${3:-}"
}

# Case 1: a right press on the bare surface opens the menu with its corner on the
# pointer's pixel.
show_menu_on_form 100 50
corner_check "a right press on Form1"
pass "a right press opens the menu with its corner on the pointer's pixel"

# Case 2: hover, press and release with their values, and one Click per click,
# on a caption, a strip and an icon (an icon raises only Click); a right click
# raises no Click and leaves the menu up. A click takes the menu down, and the
# next right press opens it at its new place.
cases=(
  "2 caption 1|MouseDown on 2 button: 1 shift: 0|MouseUp on 2 button: 1 shift: 0|Click on 2"
  "1 strip 1|MouseDown on 1 button: 1 shift: 0|MouseUp on 1 button: 1 shift: 0|Click on 1"
  "3 icon 1|Click on 3"
  "0 caption 3|MouseDown on 0 button: 2 shift: 0|MouseUp on 0 button: 2 shift: 0"
)
for c in "${cases[@]}"; do
  IFS='|' read -r what events <<<"$c"
  read -r row part button <<<"$what"
  show_menu_on_form 120 40 "$row"
  pointer_on_row "$row" "$part"
  expect_log "MouseMove on $row"
  wl click "$button"
  IFS='|' read -r -a want <<<"$events"
  WT_CONTEXT="button $button on row $row's $part" expect_log "${want[@]}"
  if [[ $button == 3 ]]; then
    wl click 1
    WT_CONTEXT="a left click after the right one" expect_log \
      "MouseDown on 0 button: 1 shift: 0" "MouseUp on 0 button: 1 shift: 0" "Click on 0"
  fi
  pass "button $button on row $row's $part: ${events//|/, }"
done

# Case 3: a press outside the menu takes it down without Menu_Closed, whether a
# row was entered or not: on the bare desktop and on Form1 itself. Once the
# probe saw the menu hide, the pointer goes over the place the menu had: a menu
# still up would log that row's entry before the next menu's.
for c in "entered desktop" "entered form" "shown desktop" "shown form"; do
  read -r state where <<<"$c"
  if [[ $state == entered ]]; then
    show_menu_on_form 100 50
  else
    right_press_on_form 100 50
    read -r MENU_X MENU_Y <<<"$PRESS_AT"
    # Qt grabs with the serial of the program's latest press or key, and the compositor takes
    # a key's only until the next key: a key tapped before the compositor has the menu's grab,
    # and another after it, would take the menu down. The taps wait for the menu to be exposed.
    wait_until "$WT_TIMEOUT" _wt_exposes_above "$EXPOSES_BEFORE" ||
      fail "a right press on Form1: the menu was never exposed"
    menu_has_keyboard "a right press on Form1"
  fi
  if [[ $where == desktop ]]; then
    press_hides_menu "a press on the desktop" 1250 1000
  else
    # shellcheck disable=SC2046  # "x y"
    press_hides_menu "a press on Form1" $(form_point 20 100)
  fi
  pointer_on_row 3
  WT_CONTEXT="after a press on the $where" show_menu_on_form 150 60
  pass "a press on the $where takes the $state menu down quietly"
done

# Case 4: the keyboard is the menu's while it is up: Escape closes it with
# Menu_Closed; Down highlights the next row (from the last row entered), and
# Return clicks it.
show_menu_on_form 100 50
wl key "$KEY_ESC"
WT_CONTEXT="Escape on the open menu" expect_log "Menu_Closed"
show_menu_on_form 100 50
from=$LAST_ROW
wl key "$KEY_DOWN"
wl key "$KEY_DOWN"
wl key "$KEY_ENTER"
WT_CONTEXT="Down, Down, Return from row $from" expect_log "Click on $(( from + 2 ))"
pass "Escape closes the menu with Menu_Closed; Down and Return click the next rows"

# Case 5: "File" opens the menu 30 twips (2 px) right of Form1's outer left edge
# and the client area's height above its outer bottom edge, as on X11. Form1's
# outer edges on Wayland are those of the frame Qt draws itself.
read -r fx fy < <(form_point 10 -8)
wl to "$fx" "$fy"
wl click 1
menu_up_at $(( FORM_X - FORM_ML + 2 )) $(( FORM_Y - FORM_MT + (FORM_MT + FORM_H + FORM_MB) - DEMO_CLIENT_H )) \
  "a click on File"
corner_check "the menu opened by File"
pass "File opens the menu below the menu bar, to the pixel"

# Case 6: "Exit" ends the demo with status 0.
pointer_on_row 4
expect_log "MouseMove on 4"
wl click 1
expect_log "MouseDown on 4 button: 1 shift: 0" "MouseUp on 4 button: 1 shift: 0" "Click on 4"
status=$(wait_exit "$WT_TIMEOUT") || fail "the demo still runs $WT_TIMEOUT s after Exit"
[[ $status -eq 0 ]] || fail "the demo ended with status $status after Exit"
pass "Exit ends the demo with status 0"
