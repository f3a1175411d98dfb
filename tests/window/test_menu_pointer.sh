#!/usr/bin/env bash
# The pointer on the shown menu: which pixels belong to which row, the
# MouseMove events row entries raise, the highlight and the raised frame around
# a row's icon as painted on the screen, and presses with each button and
# modifier on captions and icons. Uses the probe, whose stdout carries the log.
set -euo pipefail
# shellcheck source=tests/window/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
needs_pointer

probe=${2:?usage: test_menu_pointer.sh <picpopup-demo> <picpopup-demo-probe>}
use_default_palette

# ---- Reading the menu off the screen (menu client pixels) ----

want() { want_menu_pixels "$@"; }

# icon_pixels <row>: the 16x16 icon place of a row, as one string.
icon_pixels() {
  local top=${MENU_ROW_TOP[$1]} x y out=""
  for (( y = top + 1; y <= top + 16; y++ )); do
    for (( x = 1; x <= 16; x++ )); do out+="$(menu_pixel "$x" "$y") "; done
  done
  echo "$out"
}
# A column of each row's band right of every caption text: inside the trailing
# spaces of the widest caption, set once the menu's width is known.
band_x=0

# row_plain <row>: the row is not highlighted and no frame is drawn at it.
row_plain() {
  local r=$1 top=${MENU_ROW_TOP[$1]}
  want "$PAL_FACE" "$band_x" $(( top + 1 )) 3 0 8 "row $r is not highlighted" &&
    want "$PAL_FACE" 0 "$top" 19 1 0 "no frame along the top of row $r" &&
    want "$PAL_FACE" 18 "$top" 19 0 1 "no frame along the right of row $r"
}

# row_highlighted <row> <band left> <colour> <text colour>: the band from its
# left end to the right edge has the colour, and the caption shows text pixels
# in the text colour.
row_highlighted() {
  local r=$1 left=$2 c=$3 tc=$4 top=${MENU_ROW_TOP[$1]} n
  want "$c" "$left" "$top" 4 0 1 "strip of row $r, left end" &&
    want "$c" "$band_x" "$top" 19 0 1 "band of row $r right of its caption" &&
    want "$c" $(( MENU_W - 2 * MENU_INSET - 1 )) $(( top + 9 )) 1 0 0 "band of row $r at the right edge" ||
    return 1
  n=$(menu_text_pixels "$tc" "$left" $(( top + 4 )) $(( band_x - left )) 15)
  (( n >= 5 )) || { WT_WHY="row $r's caption has $n pixels near text colour $tc, expected its text"; return 1; }
}

# frame_at <row>: the raised 19x19 frame at the row: light top and left edge,
# dark bottom and right edge, the icon in front unchanged.
frame_at() {
  local r=$1 top=${MENU_ROW_TOP[$1]}
  want "$PAL_LIGHT" 1 "$top" 17 1 0 "top edge of the frame at row $r" &&
    want "$PAL_LIGHT" 0 $(( top + 1 )) 17 0 1 "left edge of the frame at row $r" &&
    want "$PAL_DARK" 1 $(( top + 18 )) 17 1 0 "bottom edge of the frame at row $r" &&
    want "$PAL_DARK" 18 $(( top + 1 )) 17 0 1 "right edge of the frame at row $r" ||
    return 1
  [[ $(icon_pixels "$r") == "${icon_before[$r]}" ]] ||
    { WT_WHY="the icon of row $r changed under the frame"; return 1; }
}

no_frame_at() {
  local r=$1 top=${MENU_ROW_TOP[$1]}
  want "$PAL_FACE" 1 "$top" 17 1 0 "no frame along the top of row $r" &&
    want "$PAL_FACE" 18 $(( top + 1 )) 17 0 1 "no frame along the right of row $r"
}

start_form "$probe"
show_menu_on_form 20 30
[[ $MENU_H -eq 111 ]] || fail "menu is $MENU_H px high, expected 111"
band_x=$(( MENU_W - 2 * MENU_INSET - 6 ))

# The menu as first painted: nothing highlighted, no frame; the icons of rows
# 0, 1 and 2 are kept to compare with the icons in front of the frame later.
declare -A icon_before=()
fresh_menu() {
  grab_menu || return 1
  local r
  for r in 0 1 2 3 4; do row_plain "$r" || return 1; done
  for r in 0 1 2; do
    icon_before[$r]=$(icon_pixels "$r")
    (( $(count_colour "$PAL_FACE" $(( 1 + MENU_INSET )) $(( MENU_ROW_TOP[r] + 1 + MENU_INSET )) 16 16) < 236 )) ||
      { WT_WHY="row $r shows no icon"; return 1; }
  done
}
wait_screen "the menu as first shown" fresh_menu
pass "the fresh menu shows no highlight and no frame"

# Case 1: pointer moves, each a menu client pixel, and the row whose MouseMove
# it raises, or "-" for none. A move that raises nothing is checked by the next
# entry being the next logged line. (Qt may merge a quick move into the next
# one; that can only hide a fault, never report a false one.)
moves=(
  "40 96 - row 4 right after the show, which starts as the last row"
  "40 4 0 the top of row 0's caption"
  "8 8 - row 0's icon, same row"
  "70 18 - the bottom of row 0's caption, same row"
  "40 19 1 the top of row 1's strip"
  "60 28 - row 1's caption, same row"
  "18 48 - the gap between icon and caption of row 2"
  "0 48 - the column left of row 2's icon"
  "40 80 - the separator"
  "40 85 - the separator's last pixel"
  "8 46 2 row 2's icon"
  "-2 67 - the menu's painted frame"
  "-13 67 - Form1 left of the menu"
  "40 106 - the menu's painted frame below row 4"
  "5 67 3 row 3, which has no icon, near its left end"
  "40 58 - row 3's strip, same row"
  "40 86 4 the top of row 4's strip"
  "40 38 2 the top of row 2's strip"
)
quiet=""
for m in "${moves[@]}"; do
  read -r x y row what <<<"$m"
  pointer_on_menu "$x" "$y"
  if [[ $row == - ]]; then
    quiet+="${quiet:+, }$what"
  else
    WT_LOG_CONTEXT="pointer onto $what${quiet:+ (after, raising nothing: $quiet)}"
    expect_log "$DEMO_PID" "MouseMove on $row"
    quiet=""
  fi
done
unset WT_LOG_CONTEXT
pass "row entries raise MouseMove once per row; strips, icons and captions belong to their row; separator, frame and gap to none"

# Case 2: row 2 highlighted with the frame around its icon, also after the
# pointer left the menu.
pointer_on_menu -13 67
row2_shown() {
  grab_menu || return 1
  row_highlighted 2 20 "$PAL_HIGHLIGHT" "$PAL_HIGHLIGHT_TEXT" && frame_at 2 &&
    row_plain 0 && row_plain 1 && row_plain 3 && row_plain 4
}
wait_screen "row 2 entered last" row2_shown
pass "row 2 shows the highlight and the raised frame around its icon, the others nothing"

# Case 3: a row without icon highlights from its left end and takes the frame
# away; the row left behind goes back to plain.
enter_row 3
pointer_on_menu -13 67
row3_shown() {
  grab_menu || return 1
  row_highlighted 3 0 "$PAL_HIGHLIGHT" "$PAL_HIGHLIGHT_TEXT" && no_frame_at 2 &&
    row_plain 2 && row_plain 1 || return 1
  [[ $(icon_pixels 2) == "${icon_before[2]}" ]] ||
    { WT_WHY="row 2's icon changed after its frame went"; return 1; }
}
wait_screen "row 3 entered after row 2" row3_shown
pass "row 3 highlights from its left end without a frame; row 2 is plain again"

# Case 4: presses other than a plain left click on row 1's caption raise
# MouseDown and MouseUp with the button and modifiers, and no Click: the menu
# stays. Then a press on the icon with another button raises nothing.
#   keys held (xdotool), xdotool button, button value, shift value
presses=(
  "- 3 2 0"
  "- 2 4 0"
  "shift 3 2 1"
  "ctrl 3 2 2"
  "shift+ctrl 2 4 3"
  "ctrl+alt 3 2 6"
)
enter_row 1
for p in "${presses[@]}"; do
  read -r keys xbutton button shift <<<"$p"
  pointer_on_row 1 caption
  if [[ $keys == - ]]; then
    xdotool click "$xbutton"
  else
    xdotool keydown "$keys" click "$xbutton" keyup "$keys"
  fi
  WT_LOG_CONTEXT="xdotool button $xbutton with keys '$keys' on row 1"
  expect_log "$DEMO_PID" "MouseDown on 1 button: $button shift: $shift" \
                         "MouseUp on 1 button: $button shift: $shift"
  window_mapped "$MENU_WIN" || fail "$WT_LOG_CONTEXT hid the menu"
done
pointer_on_row 1 icon
xdotool click 3
xdotool click 2
# A left click with Shift is a click: MouseDown and MouseUp carry the Shift,
# and the menu closes.
pointer_on_row 1 caption
xdotool keydown shift click 1 keyup shift
WT_LOG_CONTEXT="Shift+left click on row 1 (after right and middle clicks on its icon)"
expect_log "$DEMO_PID" "MouseDown on 1 button: 1 shift: 1" "MouseUp on 1 button: 1 shift: 1" "Click on 1"
unset WT_LOG_CONTEXT
wait_menu_hidden "Shift+left click on row 1"
pass "right and middle presses with modifiers raise MouseDown and MouseUp only; Shift+left click clicks"

# Case 5: a left click on a caption, and one on an icon, which clicks without
# MouseDown and MouseUp. Each hides the menu.
#   row entered, part clicked, expected lines
clicks=(
  "0|caption|MouseDown on 0 button: 1 shift: 0|MouseUp on 0 button: 1 shift: 0|Click on 0"
  "2|icon|Click on 2"
  "4|icon|Click on 4"
)
for c in "${clicks[@]}"; do
  IFS='|' read -r row part lines <<<"$c"
  IFS='|' read -r -a lines <<<"$lines"
  show_menu_on_form 20 30
  enter_row "$row" "$part"
  xdotool click 1
  WT_LOG_CONTEXT="left click on row $row's $part"
  expect_log "$DEMO_PID" "${lines[@]}"
  unset WT_LOG_CONTEXT
  # Row 4 is Exit: its click ends the program (the session test checks how).
  wait_menu_hidden "left click on row $row's $part"
done
pass "left clicks on captions and icons click the row and hide the menu"
