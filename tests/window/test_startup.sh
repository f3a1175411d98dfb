#!/usr/bin/env bash
# Start-up window of the demo: title, size, position, and a clean exit when
# the user closes it through the window manager, by Alt+F4 or by the close
# request a title-bar button or a taskbar sends.
set -euo pipefail
# shellcheck source=tests/window/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

demo=${1:?usage: test_startup.sh <picpopup-demo>}
title="Try PopUp Menu : Right Click on the Form"
screen_w=1280
screen_h=1024

# Starts the demo, checks its first window and leaves its id in $win.
start_and_check_window() {
  _wt_has_window_named "$title" && fail "a window named '$title' is already open"
  start_demo "$demo"
  win=$(wait_for_window_by_name "$title") || fail "the demo showed no window titled '$title'"
  # Frame extents appear once openbox has framed and placed the window, so
  # the geometry read after that is the one the user sees.
  wait_until "$WT_TIMEOUT" frame_extents "$win" ||
    fail "the window manager never framed the window"

  local ours
  ours=$(xdotool search --onlyvisible --pid "$DEMO_PID" 2>/dev/null || true)
  [[ $ours == "$win" ]] ||
    fail "expected exactly one mapped window of the demo ($win), found: ${ours//$'\n'/ }"

  local geom x y w h menu
  geom=$(window_geometry "$win") || fail "cannot read the window's geometry"
  read -r x y w h <<<"$geom"
  [[ $w -eq 423 ]] || fail "window is $w px wide, expected 423"
  menu=$(( h - 167 ))
  (( menu >= 15 && menu <= 40 )) ||
    fail "window is $h px high: that leaves a menu bar of $menu px above the 167 px form (expected 15-40)"

  # Centred on the screen: the frame the window manager put around it, to 1 px
  # on each axis (an odd difference cannot split evenly). Doubled coordinates
  # keep the half pixels exact. Weston's window manager places managed windows
  # itself, wherever they ask to be; there only the size is checked.
  if [[ $WT_DESKTOP == weston ]]; then
    echo "NOTE: centring not checked: Weston's window manager places managed windows itself"
    return 0
  fi
  local extents left right top bottom fx fy fw fh dx dy
  extents=$(frame_extents "$win") || fail "cannot read the frame extents"
  read -r left right top bottom <<<"$extents"
  fx=$(( x - left )) fy=$(( y - top )) fw=$(( w + left + right )) fh=$(( h + top + bottom ))
  dx=$(( 2 * fx + fw - screen_w )); dx=${dx#-}
  dy=$(( 2 * fy + fh - screen_h )); dy=${dy#-}
  (( dx <= 2 && dy <= 2 )) ||
    fail "the frame at ${fx},${fy} size ${fw}x${fh} (client at ${x},${y}, frame $left $right $top $bottom) is not centred on ${screen_w}x${screen_h}"
}

_wt_no_demo_window() {
  [[ -z $(xdotool search --onlyvisible --pid "$1" 2>/dev/null) ]] &&
    ! _wt_has_window_named "$title"
}

# Closing must end the program promptly and cleanly: exit status 0 also
# means no sanitizer report at exit.
expect_clean_exit() {
  local how=$1 status
  status=$(wait_exit "$DEMO_PID" 5) || fail "demo still running 5 s after $how"
  [[ $status -eq 0 ]] || fail "demo exited with status $status after $how"
  wait_until "$WT_TIMEOUT" _wt_no_demo_window "$DEMO_PID" ||
    fail "a window of the demo is still mapped after it exited"
}

# Case 1: Alt+F4, bound to Close in openbox's default configuration. The key
# has to come through XTEST to the focused window: openbox sees it only
# through its key grab, which an event sent straight to the client bypasses.
# Under Weston only the window itself is checked: its window manager places
# managed windows itself, gives the X focus only to a window the Wayland seat
# focuses, and offers no close request (_NET_CLOSE_WINDOW).
if [[ $WT_DESKTOP == weston ]]; then
  start_and_check_window
  pass "start-up window is 423 px wide with its menu bar (placement, Alt+F4 and closing are not Weston's to test)"
  exit 0
fi

start_and_check_window
activate_window "$win" || fail "could not activate the window"
xdotool key --clearmodifiers alt+F4
expect_clean_exit "Alt+F4"
pass "start-up window is 423 px wide, centred, closes with Alt+F4 and exit status 0"

# Case 2: the window manager's close request (_NET_CLOSE_WINDOW, which
# openbox turns into WM_DELETE_WINDOW), as from the title bar's close button.
start_and_check_window
activate_window "$win" || fail "could not activate the window"
wmctrl -i -c "$(printf '0x%x' "$win")"
expect_clean_exit "the close request"
pass "start-up window closes on the window manager's close request with exit status 0"
