# shellcheck shell=bash
# The menu on a scaled Wayland monitor, sourced by test_menu_scale*.sh after they set WT_SCALE,
# WLSESSION_SCREEN (the mode, twice or 1.5 times 1280x1024, so that the desktop is 1280x1024
# logical pixels as at 1x) and the compositor's features. The pointer moves in logical pixels,
# and the menu must be at the cursor to the logical pixel, with the hover and click values of 1x.
# shellcheck source=tests/wayland/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

probe=${2:?usage: test_menu_scale*.sh <picpopup-demo> <picpopup-demo-probe>}
# What Qt renders at: the monitor's scale rounded up (Qt 6.4 knows no fractional Wayland scale;
# the compositor scales a 2x buffer down to 1.5x).
WT_QT_DPR=${WT_QT_DPR:-$WT_SCALE}

start_probe "$probe"
find_form
[[ $FORM_DPR == "$WT_QT_DPR" ]] ||
  fail "Form1 has a device pixel ratio of $FORM_DPR on a monitor at $WT_SCALE, not $WT_QT_DPR"
pass "Form1 renders at $FORM_DPR on the monitor at $WT_SCALE"

# A right press at two points of Form1: the menu's corner on the pointer's pixel each time.
for at in "100 50" "37 91"; do
  menu_down
  read -r px py < <(form_point $at)
  wl to "$px" "$py"
  wl click 3
  menu_up_at "$px" "$py" "a right press on Form1 at client $at"
  corner_check "a right press on Form1 at client $at"
  pass "at $WT_SCALE a right press at client $at opens the menu with its corner on the pointer's pixel"
done

# Hover, press and release with their values, and one Click, as at 1x; the click takes the menu
# down.
pointer_on_row 2 caption
expect_log "MouseMove on 2"
pointer_on_row 3 strip
expect_log "MouseMove on 3"
wl click 1
WT_CONTEXT="a left click on row 3's strip at $WT_SCALE" expect_log \
  "MouseDown on 3 button: 1 shift: 0" "MouseUp on 3 button: 1 shift: 0" "Click on 3"
pass "at $WT_SCALE hover and a click raise the events with the values of 1x"

# A press outside takes the menu down quietly: the next menu then opens at its new place.
read -r px py < <(form_point 150 60)
wl to "$px" "$py"
wl click 3
menu_up_at "$px" "$py" "a right press after the click"
press_hides_menu "a press on the desktop" 1250 1000
pointer_on_row 3
read -r px py < <(form_point 60 20)
wl to "$px" "$py"
wl click 3
WT_CONTEXT="after a press on the desktop" menu_up_at "$px" "$py" "a right press after the press outside"
pass "at $WT_SCALE a press outside takes the menu down quietly"
