#!/usr/bin/env bash
# A typical session with the demo, end to end: pop the menu up on the form,
# choose a row, show the menu from "File" after moving the window, change the
# highlight colours with "Other Color", choose "Save as ...", then "Exit".
# Uses the probe, whose stdout carries the event log.
#
# WT_SCREENSHOT=<file.png> also saves Form1 with the menu and row 2
# highlighted, as the README shows it.
set -euo pipefail
# shellcheck source=tests/window/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
needs_pointer

probe=${2:?usage: test_demo_session.sh <picpopup-demo> <picpopup-demo-probe>}
use_default_palette

# band_ok <row> <band colour> <text colour>: the row's band right of its text
# and its strip have the colour, and its caption has text in the text colour.
band_ok() {
  local row=$1 c=$2 tc=$3 top=${MENU_ROW_TOP[$1]} band_x n
  band_x=$(( MENU_W - 2 * MENU_INSET - 6 ))
  grab_menu || return 1
  want_menu_pixels "$c" "$band_x" "$top" 19 0 1 "band of row $row right of its caption" &&
    want_menu_pixels "$c" 20 "$top" 4 1 0 "strip of row $row" || return 1
  n=$(menu_text_pixels "$tc" 20 $(( top + 4 )) $(( band_x - 20 )) 15)
  (( n >= 5 )) || { WT_WHY="row $row's caption has $n pixels near $tc, expected its text"; return 1; }
}

# Form1's outer frame: "x y width height", the client grown by the frame extents.
form_frame() {
  local x y w h l r t b
  read -r x y w h < <(window_geometry "$FORM_WIN") || return 1
  read -r l r t b < <(frame_extents "$FORM_WIN") || return 1
  echo "$(( x - l )) $(( y - t )) $(( w + l + r )) $(( h + t + b ))"
}

# Saves the screen area holding Form1's frame and the menu.
save_screenshot() {
  local fx fy fw fh x0 y0 x1 y1
  read -r fx fy fw fh < <(form_frame) || fail "cannot read Form1's frame"
  x0=$(( fx < MENU_X ? fx : MENU_X )) y0=$(( fy < MENU_Y ? fy : MENU_Y ))
  x1=$(( fx + fw > MENU_X + MENU_W ? fx + fw : MENU_X + MENU_W ))
  y1=$(( fy + fh > MENU_Y + MENU_H ? fy + fh : MENU_Y + MENU_H ))
  convert "$WT_DIR/screen.png" -crop "$(( x1 - x0 ))x$(( y1 - y0 ))+${x0}+${y0}" +repage "$1" ||
    fail "cannot save the screenshot to $1"
  echo "screenshot saved to $1"
}

start_form "$probe"

# Step 1: right press on the bare surface, pointer onto "Save", press and
# release there. The whole log is exactly these lines.
show_menu_on_form 100 50
enter_row 2
wait_screen "pointer on row 2" band_ok 2 "$PAL_HIGHLIGHT" "$PAL_HIGHLIGHT_TEXT"
[[ -n ${WT_SCREENSHOT:-} ]] && save_screenshot "$WT_SCREENSHOT"
xdotool mousedown 1
expect_log "$DEMO_PID" "MouseDown on 2 button: 1 shift: 0"
xdotool mouseup 1
expect_log "$DEMO_PID" "MouseUp on 2 button: 1 shift: 0" "Click on 2"
wait_menu_hidden "choosing row 2"
got=$(log_lines "$DEMO_PID")
[[ $got == $'MouseMove on 2\nMouseDown on 2 button: 1 shift: 0\nMouseUp on 2 button: 1 shift: 0\nClick on 2' ]] ||
  fail "the event log after choosing row 2 is [${got//$'\n'/|}]"
pass "right press, pointer onto row 2, press and release: MouseMove, MouseDown, MouseUp, Click; the menu hides"

# Step 2: "File" after moving Form1 shows the menu 30 twips right of the
# frame's left edge and ScaleHeight above its bottom edge.
frame_at() {
  local fx fy fw fh
  read -r fx fy fw fh < <(form_frame) || return 1
  [[ $fx == "$1" && $fy == "$2" ]]
}
client_at() {
  local x y w h
  read -r x y w h < <(window_geometry "$FORM_WIN") || return 1
  [[ $x == "$1" && $y == "$2" ]]
}
moved_to() { frame_at "$1" "$2" || client_at "$1" "$2"; }
for place in "200 150" "640 420"; do
  read -r tx ty <<<"$place"
  xdotool windowmove "$FORM_WIN" "$tx" "$ty"
  wait_until "$WT_TIMEOUT" moved_to "$tx" "$ty" ||
    fail "Form1 did not move to $tx,$ty (frame at $(form_frame))"
  read -r fx fy fw fh < <(form_frame) || fail "cannot read Form1's frame"
  read -r x y w h < <(window_geometry "$FORM_WIN") || fail "cannot read Form1's geometry"
  # "File" is the menu bar's only entry, at its left end.
  xdotool mousemove $(( x + 15 )) $(( y + (h - DEMO_CLIENT_H) / 2 )) click 1
  wait_menu_at $(( fx + 2 )) $(( fy + fh - DEMO_CLIENT_H )) "File with Form1's frame at $fx,$fy size ${fw}x${fh}"
  pass "File shows the menu at $MENU_X,$MENU_Y below the menu bar of Form1 framed at $fx,$fy"
done

# Step 3: "Other Color", then the menu on the form again; row 2 highlights in
# dark red with yellow text. Row 1 first: row 2 is still the last row entered.
pointer_on_form 42 142
xdotool click 1
# Below the menu "File" showed, which covers client rows 1-111.
show_menu_on_form 120 140
enter_row 1
enter_row 2
pointer_on_menu -2 67
wait_screen "row 2 after Other Color" band_ok 2 800000 FFFF00
pass "after Other Color the highlighted row is dark red with yellow text"

# Step 4: "Save as ..." is an ordinary row: the program goes on.
enter_row 3
xdotool click 1
expect_log "$DEMO_PID" "MouseDown on 3 button: 1 shift: 0" "MouseUp on 3 button: 1 shift: 0" "Click on 3"
wait_menu_hidden "choosing Save as ..."
window_mapped "$FORM_WIN" || fail "Form1 went away after Save as ..."
pass "Save as ... logs its click and the program goes on"

# Step 5: "Exit" ends the program: Form1 goes, exit status 0, no window left.
show_menu_on_form 100 50
enter_row 4
xdotool click 1
expect_log "$DEMO_PID" "MouseDown on 4 button: 1 shift: 0" "MouseUp on 4 button: 1 shift: 0" "Click on 4"
wait_until "$WT_TIMEOUT" window_not_mapped "$FORM_WIN" || fail "Form1 is still shown after Exit"
status=$(wait_exit "$DEMO_PID" "$WT_TIMEOUT") || fail "the demo still runs after Exit"
[[ $status -eq 0 ]] || fail "the demo exited with status $status after Exit"
left=$(any_windows_of "$DEMO_PID")
[[ -z $left ]] || fail "windows of the demo left after Exit: ${left//$'\n'/ }"
expect_no_log "$DEMO_PID" "after Exit"
pass "Exit logs its click, closes Form1 and ends the program with status 0"
