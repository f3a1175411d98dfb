# shellcheck shell=bash
# Helpers for tests that give the shown menu the focus or type into it; source
# after lib.sh.

# menu_has_focus: the X input focus is on the menu window (XGetInputFocus; the
# window manager's active window may name another one for a popup).
menu_has_focus() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$MENU_WIN" ]]; }

# wait_menu_focused <what>: waits until keys go to the menu, after <what>.
wait_menu_focused() {
  wait_until "$WT_TIMEOUT" menu_has_focus ||
    fail "$1: the menu never got the keyboard focus (focus on $(xdotool getwindowfocus 2>/dev/null))"
}

# The row entered last, of rows 0-3: entering it again raises nothing. A fresh
# menu starts with its last row, 4.
MENU_LAST_ROW=4

# enter_next_row: enters the row after the one entered last.
enter_next_row() {
  local row=$(( (MENU_LAST_ROW + 1) % 4 ))
  enter_row "$row"
  MENU_LAST_ROW=$row
}

# focus_next_row: enters the next row, which gives the shown menu the X focus,
# and waits for that focus.
focus_next_row() {
  enter_next_row
  wait_until "$WT_TIMEOUT" _wt_has_focus "$MENU_WIN" ||
    fail "entering row $MENU_LAST_ROW did not give the menu the X focus (focus: $(focus_window))"
}
