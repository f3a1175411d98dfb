# shellcheck shell=bash
# Helpers for tests that type into the shown menu; source after lib.sh.

# menu_has_focus: the X input focus is on the menu window (XGetInputFocus; the
# window manager's active window may name another one for a popup).
menu_has_focus() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$MENU_WIN" ]]; }

# wait_menu_focused <what>: waits until keys go to the menu, after <what>.
wait_menu_focused() {
  wait_until "$WT_TIMEOUT" menu_has_focus ||
    fail "$1: the menu never got the keyboard focus (focus on $(xdotool getwindowfocus 2>/dev/null))"
}
