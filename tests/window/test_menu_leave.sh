#!/usr/bin/env bash
# Every way a user leaves the menu once it holds the focus (a row was entered),
# on whatever desktop this runs: each hides it, quietly (no Menu_Closed), and
# where the menu itself went away the X focus is back on Form1. A click
# outside a menu that does not hold the focus leaves it shown and reaches its
# target (test_menu_hiding_click.sh has where the click that closes a focused
# menu goes). Uses the probe, whose stdout carries the event log.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/window/lib.sh
source "$here/lib.sh"
needs_pointer
# shellcheck source=tests/window/menu_focus.sh
source "$here/menu_focus.sh"

probe=${2:?usage: test_menu_leave.sh <picpopup-demo> <picpopup-demo-probe>}
use_default_palette
command -v xmessage >/dev/null 2>&1 || fail "xmessage not found; run scripts/deps.sh test"

# Another program's window, well clear of Form1 and of the menu.
OTHER_TITLE="PicPopup test: another program"
start_demo /usr/bin/xmessage -title "$OTHER_TITLE" -geometry +900+40 "another program"
other_pid=$DEMO_PID
OTHER_WIN=$(wait_for_window_by_name "$OTHER_TITLE") || fail "the other program showed no window"
wait_until "$WT_TIMEOUT" frame_extents "$OTHER_WIN" || fail "the window manager never framed the other program"

start_form "$probe"
[[ $DEMO_PID != "$other_pid" ]] || fail "lost the demo's process id"
activate_window "$FORM_WIN" || fail "could not activate Form1"

# focus_menu: shows the menu on Form1's bare surface and enters a row, which
# gives the menu the X focus.
focus_menu() {
  show_menu_on_form 100 50
  focus_next_row
}

# The band of a row right of its caption, in the last grab_menu.
band_colour_is() {
  local top=${MENU_ROW_TOP[$1]} c=$2
  grab_menu || return 1
  want_menu_pixels "$c" $(( MENU_W - 2 * MENU_INSET - 6 )) $(( top + 2 )) 12 0 1 "band of row $1"
}

# Case 1: each way of leaving a focused menu, and where the X focus must be
# afterwards ("form": back on Form1; "-": wherever the user sent it).
#   how, focus afterwards, what
leaves=(
  "row-click form a left click on a row"
  "other-window - a click on another program's window"
  "form-click form a click on Form1's bare surface"
  "root-click form a click on the desktop (the root window)"
  "alt-tab - Alt+Tab"
  "activate-other - another program taking the focus"
)
for c in "${leaves[@]}"; do
  read -r how focus what <<<"$c"
  focus_menu
  case $how in
    row-click)
      xdotool click 1
      expect_log "$DEMO_PID" "MouseDown on $MENU_LAST_ROW button: 1 shift: 0" "MouseUp on $MENU_LAST_ROW button: 1 shift: 0" \
                             "Click on $MENU_LAST_ROW"
      ;;
    other-window)
      read -r ox oy _ _ < <(window_geometry "$OTHER_WIN") || fail "cannot read the other window's geometry"
      xdotool mousemove $(( ox + 4 )) $(( oy + 4 )) click 1
      ;;
    form-click)
      pointer_on_form 20 100
      xdotool click 1
      ;;
    root-click)
      xdotool mousemove 3 1020 click 1
      ;;
    alt-tab)
      xdotool key --clearmodifiers alt+Tab
      ;;
    activate-other)
      xdotool windowactivate "$OTHER_WIN" 2>/dev/null || true
      ;;
  esac
  wait_menu_hidden "$what on the focused menu"
  if [[ $focus == form ]]; then
    wait_until "$WT_TIMEOUT" _wt_has_focus "$FORM_WIN" ||
      fail "after $what the X focus is on $(focus_window), expected it back on Form1 ($FORM_WIN)"
  fi
  # Quiet: the next line of the log is the next row entry, not Menu_Closed.
  activate_window "$FORM_WIN" || fail "could not activate Form1 after $what"
  where=""
  [[ $focus == form ]] && where=", the X focus back on Form1"
  pass "$what hides the focused menu without Menu_Closed$where"
done
focus_menu
pass "the log holds no Menu_Closed after any of them"

# Case 2: a click outside a menu that does not hold the focus leaves it shown
# and reaches its target: "Other Color" turns the hover colour dark red.
pointer_on_form 20 100
xdotool click 1
wait_menu_hidden "a click on Form1 while the menu held the focus"
activate_window "$FORM_WIN" || fail "could not activate Form1"
show_menu_on_form 100 50
pointer_on_form 42 142
xdotool click 1
enter_next_row
window_mapped "$MENU_WIN" || fail "a click outside the unfocused menu hid it"
pointer_on_menu -2 67
wait_screen "the hover colour after Other Color clicked beside the unfocused menu" band_colour_is "$MENU_LAST_ROW" 800000
xdotool mousemove 3 1020 click 1
wait_menu_hidden "a click on the desktop after that"
pass "a click outside an unfocused menu leaves it shown and reaches its target"
