#!/usr/bin/env bash
# Closing Form1 ends the demo, whatever the menu did before: never shown,
# shown, shown and active (a row entered), or shown and hidden again. Each
# with Alt+F4, with the window manager's close request (_NET_CLOSE_WINDOW, as
# a title-bar button or a taskbar sends it) and with Close in the window's
# system menu (openbox opens it on Alt+Space; "c" chooses Close). The program
# must be gone with exit status 0 within 2 s and leave no window behind.
set -euo pipefail
# shellcheck source=tests/window/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
needs_pointer

demo=${1:?usage: test_demo_exit.sh <picpopup-demo>}
exit_secs=2

# Brings the menu into the given state.
prepare() {
  case $1 in
    never) ;;
    shown)
      show_menu_on_form 100 50
      ;;
    active | hidden)
      show_menu_on_form 100 50
      # Row 0: a fresh menu's last row is row 4, whose entry raises nothing.
      pointer_on_row 0 caption
      wait_until "$WT_TIMEOUT" _wt_has_focus "$MENU_WIN" ||
        fail "entering row 0 did not give the menu the X focus (focus: $(focus_window))"
      if [[ $1 == hidden ]]; then
        pointer_on_form 20 100
        xdotool click 1
        wait_menu_hidden "a click on Form1 while the menu was active"
      fi
      ;;
  esac
}

# The window manager's own menu is up: a mapped override-redirect child of
# the root that no client owns.
_wt_wm_menu_open() {
  local id info
  for id in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do
    info=$(xwininfo -id "$id" 2>/dev/null) || continue
    grep -q 'Map State: IsViewable' <<<"$info" || continue
    grep -q 'Override Redirect State: yes' <<<"$info" || continue
    xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -q '= [0-9]' || return 0
  done
  return 1
}

close_form() {
  case $1 in
    alt-f4)
      # The key goes to the focused window, which has to be Form1.
      activate_window "$FORM_WIN" || fail "could not activate Form1"
      xdotool key --clearmodifiers alt+F4
      ;;
    close-request)
      wmctrl -i -c "$(_wt_hex "$FORM_WIN")"
      ;;
    system-menu)
      activate_window "$FORM_WIN" || fail "could not activate Form1"
      xdotool key --clearmodifiers alt+space
      wait_until "$WT_TIMEOUT" _wt_wm_menu_open || fail "the system menu did not open"
      xdotool key c
      ;;
  esac
}

for state in never shown active hidden; do
  for how in alt-f4 close-request system-menu; do
    start_form "$demo"
    prepare "$state"
    close_form "$how"
    status=$(wait_exit "$DEMO_PID" "$exit_secs") ||
      fail "menu $state: the demo still runs $exit_secs s after $how"
    [[ $status -eq 0 ]] || fail "menu $state: the demo exited with status $status after $how"
    left=$(any_windows_of "$DEMO_PID")
    [[ -z $left ]] || fail "menu $state: windows of the demo left after $how: ${left//$'\n'/ }"
    pass "menu $state: $how ends the demo with status 0, no window left"
  done
done
