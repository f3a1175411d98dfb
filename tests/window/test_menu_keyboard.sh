#!/usr/bin/env bash
# The menu without a pointer, with real keys: the context-menu key, Shift+F10
# and "File" chosen through Alt, Return each open the demo's menu with the focus
# in it and its first row highlighted; Down, Return then click row 1, and Escape
# closes it with the focus back on Form1, from every state the keys reach.
# Uses the probe, whose stdout carries the log.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/window/lib.sh
source "$here/lib.sh"
# shellcheck source=tests/window/menu_focus.sh
source "$here/menu_focus.sh"

probe=${2:?usage: test_menu_keyboard.sh <picpopup-demo> <picpopup-demo-probe>}
# Keys go to the window that holds the X focus, and Weston's window manager gives
# our windows none.
[[ $WT_DESKTOP != weston ]] || skip "Weston's window manager gives our windows no X focus, so no key reaches Form1"
use_default_palette

# _kb_menu_shown: a mapped window of the demo other than Form1; sets MENU_WIN and
# its geometry.
_kb_menu_shown() {
  local id
  for id in $(windows_of "$DEMO_PID"); do
    [[ $id == "$FORM_WIN" ]] && continue
    read -r MENU_X MENU_Y MENU_W MENU_H < <(window_geometry "$id") || continue
    MENU_WIN=$id
    return 0
  done
  return 1
}

# The band of a row right of its caption, in the last grab_menu.
band_colour_is() {
  local top=${MENU_ROW_TOP[$1]} c=$2
  grab_menu || return 1
  want_menu_pixels "$c" $(( MENU_W - 2 * MENU_INSET - 6 )) $(( top + 2 )) 12 0 1 "band of row $1"
}

# open_by_keys <keys> <what>: Form1 active, the keys typed; waits for the menu
# with the X focus and row 0 highlighted.
open_by_keys() {
  local keys=$1 what=$2
  activate_window "$FORM_WIN" || fail "$what: could not activate Form1"
  # shellcheck disable=SC2086  # one key name per word
  xdotool key --delay 60 $keys
  wait_until "$WT_TIMEOUT" _kb_menu_shown || fail "$what: no menu was shown"
  wait_menu_focused "$what"
  wait_screen "$what: row 0 highlighted" band_colour_is 0 "$PAL_HIGHLIGHT"
}

# escape_closes <what>: Escape hides the menu with Menu_Closed and the X focus
# goes back to Form1.
escape_closes() {
  xdotool key Escape
  WT_LOG_CONTEXT="$1, then Escape" expect_log "$DEMO_PID" "Menu_Closed"
  wait_menu_hidden "$1, then Escape"
  wait_until "$WT_TIMEOUT" _wt_has_focus "$FORM_WIN" ||
    fail "$1, then Escape: the X focus is on $(focus_window), not back on Form1 ($FORM_WIN)"
}

start_form "$probe"

# Case 1: each way in; Down, Return clicks row 1 (nothing logged before it: the
# keys raise no MouseMove), then the same way in and Escape.
#   keys | what
ways=(
  "Menu|the context-menu key"
  "shift+F10|Shift+F10"
  "alt Return|Alt, Return on File"
)
for w in "${ways[@]}"; do
  IFS='|' read -r keys what <<<"$w"
  open_by_keys "$keys" "$what"
  xdotool key --delay 60 Down Return
  WT_LOG_CONTEXT="$what, Down, Return" expect_log "$DEMO_PID" "Click on 1"
  wait_menu_hidden "$what, Down, Return"
  wait_until "$WT_TIMEOUT" _wt_has_focus "$FORM_WIN" ||
    fail "$what, Down, Return: the X focus is on $(focus_window), not back on Form1"
  pass "$what opens the menu focused on row 0; Down, Return clicks row 1"
  open_by_keys "$keys" "$what"
  escape_closes "$what"
  pass "$what, then Escape closes the menu with the focus back on Form1"
done

# Case 2: no keyboard trap. From each state the keys reach in the shown menu,
# Escape closes it and the focus is back on Form1.
#   keys typed in the menu | what
states=(
  "End|the last row"
  "Up Up Home Down|a row in between"
  "Tab|Tab"
  "shift+Tab|Shift+Tab"
  "x y z BackSpace|letters"
  "Left Right|Left, Right"
  "shift+F10|Shift+F10"
  "Menu|the context-menu key"
  "alt|Alt"
)
for s in "${states[@]}"; do
  IFS='|' read -r keys what <<<"$s"
  open_by_keys "Menu" "the context-menu key, then $what"
  # shellcheck disable=SC2086  # one key name per word
  xdotool key --delay 60 $keys
  escape_closes "the context-menu key, then $what"
  pass "after $what in the menu, Escape closes it with the focus back on Form1"
done
