#!/usr/bin/env bash
# Two monitors side by side on one X screen, the right one at twice the scale
# of the left (QT_SCREEN_SCALE_FACTORS): on each, a right press on Form1 opens
# the menu with its corner on the pointer's own device pixel, and "File"
# places it by its rule, 30 twips right of Form1's outer left edge and at the
# top of its client area, on the monitor that holds Form1.
# Runs on an X display of its own, 2560x1024, split in two with xrandr.
set -euo pipefail
demo=${1:?usage: test_menu_monitors.sh <picpopup-demo> [picpopup-demo-probe]}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
command -v xrandr >/dev/null 2>&1 || { echo "SKIP: xrandr not found (scripts/deps.sh test)"; exit 77; }
# Its monitors are an Xvfb screen split with xrandr; Weston's XWayland has
# outputs of its own that xrandr cannot split.
if [[ ${XSESSION_DESKTOP:-openbox} == weston ]]; then
  echo "SKIP: two monitors need an Xvfb screen to split (on weston)"
  exit 77
fi
# shellcheck source=scripts/xsession.sh
source "$root/scripts/xsession.sh"
XSESSION_SCREEN=2560x1024x24 xsession_start || exit 1
# shellcheck source=tests/window/lib.sh
source "$root/tests/window/lib.sh"
trap '_wt_cleanup; xsession_stop' EXIT

export QT_SCREEN_SCALE_FACTORS="L=1;R=2"
CLIENT_H=167   # Form1's client area in logical pixels, below its menu bar

# logical <device> <origin> <scale>: Qt's logical coordinate for a device one
# on a monitor at <origin> (nearest, halves up; scale 1 or 2).
logical() { echo $(( $2 + ($1 - $2 + $3 / 2) / $3 )); }
# device <logical> <origin> <scale>: and back.
device() { echo $(( $2 + ($1 - $2) * $3 )); }

# check_monitor <name> <origin x> <scale>: Form1 stands on that monitor.
check_monitor() {
  local name=$1 ox=$2 f=$3 geom wx wy ww wh le re te be px py
  geom=$(window_geometry "$FORM_WIN") || fail "cannot read Form1's geometry"
  read -r wx wy ww wh <<<"$geom"
  read -r le re te be <<<"$(frame_extents "$FORM_WIN")" || fail "Form1 has no frame extents"

  # "File": left = Left + 30 twips, top = Height + Top - ScaleHeight, from
  # Form1's outer rectangle as the program reads it in logical pixels.
  local left top height want_x want_y
  left=$(( $(logical "$wx" "$ox" "$f") - (le + f / 2) / f ))
  top=$(( $(logical "$wy" 0 "$f") - (te + f / 2) / f ))
  height=$(( (wh + f / 2) / f + (te + f / 2) / f + (be + f / 2) / f ))
  want_x=$(device $(( left + 2 )) "$ox" "$f")
  want_y=$(device $(( top + height - CLIENT_H )) 0 "$f")
  xdotool mousemove $(( wx + 12 * f )) $(( wy + 8 * f )) click 1
  wait_menu_at "$want_x" "$want_y" "File on monitor $name (Form1 at $wx,$wy ${ww}x$wh, frame $le $re $te $be)"
  (( MENU_X >= ox && MENU_X < ox + 1280 )) || fail "File put the menu off monitor $name, at $MENU_X"

  # A right press on an odd device pixel of Form1's bare surface (right of
  # the menu "File" showed), which at 2x lies inside a logical pixel.
  px=$(( (wx + 131 * f) | 1 )) py=$(( (wy + wh - CLIENT_H * f + 11 * f) | 1 ))
  xdotool mousemove "$px" "$py" click 3
  wait_menu_at "$px" "$py" "right press at $px,$py on monitor $name"
  (( MENU_W > 60 * f && MENU_W <= 200 * f )) || fail "on monitor $name the menu is $MENU_W px wide at scale $f"
  pass "monitor $name at ${f}x: File at $want_x,$want_y and the right press at $px,$py"
}

# Form1 starts centred on the primary monitor, at that monitor's scale. (Qt
# 6.4 does not rescale a window that moves to a monitor of another scale, so
# each monitor gets a program of its own.)
for monitor in "L 0 1" "R 1280 2"; do
  read -r name ox f <<<"$monitor"
  for m in screen L R; do xrandr --delmonitor "$m" >/dev/null 2>&1 || true; done
  primary_l='' primary_r=''
  [[ $name == L ]] && primary_l='*' || primary_r='*'
  xrandr --setmonitor "${primary_l}L" 1280/338x1024/270+0+0 screen >/dev/null
  xrandr --setmonitor "${primary_r}R" 1280/338x1024/270+1280+0 none >/dev/null
  start_form "$demo"
  activate_window "$FORM_WIN" || fail "could not activate Form1"
  read -r x _ w _ <<<"$(window_geometry "$FORM_WIN")"
  (( x >= ox && x < ox + 1280 && w > 400 * f && w < 450 * f )) ||
    fail "Form1 is not on monitor $name at ${f}x: $(window_geometry "$FORM_WIN")"
  check_monitor "$name" "$ox" "$f"
  wmctrl -i -c "$FORM_WIN"
  status=$(wait_exit "$DEMO_PID" 20) || fail "a close request did not end the demo on monitor $name"
  [[ $status == 0 ]] || fail "the demo ended with status $status on monitor $name"
done
