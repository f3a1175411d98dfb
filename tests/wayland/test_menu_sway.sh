#!/usr/bin/env bash
# The menu under sway (wlroots), checked by pixels. sway's headless seat has no pointer or
# keyboard, so no client there ever gets a press: the probe shows the menu itself at a point of
# Form1's window, and grim's screenshots show where it is. WLSESSION_SWAY_SCALE (2: see
# test_menu_sway_scale200.sh) puts the output at that scale: the screenshots are in device
# pixels then, that many to a logical pixel of sway's tree. With no input to grab with, the menu is
# a popup of Form1 all the same (one that takes no grab), and it must stand at that point of
# Form1, to the pixel, not where sway would put a window of its own (the middle of the screen).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export WL_COMPOSITOR=sway
# shellcheck source=tests/wayland/lib.sh
source "$here/lib.sh"

probe=${2:?usage: test_menu_sway.sh <picpopup-demo> <picpopup-demo-probe>}
SCALE=${WLSESSION_SWAY_SCALE:-1}

# The session's user writes the screenshots and deletes the probe's requests here.
SHOTS=$WT_DIR/shots
mkdir -m 755 "$SHOTS"
[[ $(id -u) -eq 0 ]] && chown "$WLSESSION_USER:" "$SHOTS"

shot() { "${WLSESSION_AS[@]}" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" grim -t ppm "$SHOTS/$1.ppm"; }

# form_origin: sets FORM_X, FORM_Y, the screen pixel of Form1's surface's top left, from sway's
# tree (the window's content rectangle, less the part of the surface outside its geometry).
form_origin() {
  local tree
  tree=$("${WLSESSION_AS[@]}" SWAYSOCK="$WLSESSION_SWAYSOCK" swaymsg -r -t get_tree) || return 1
  read -r FORM_X FORM_Y < <(DEMO_TITLE=$DEMO_TITLE python3 -c '
import json, os, sys
def walk(n):
    if n.get("name") == os.environ["DEMO_TITLE"] and n.get("pid"):
        r, w, g = n["rect"], n["window_rect"], n["geometry"]
        print(r["x"] + w["x"] - g["x"], r["y"] + w["y"] - g["y"])
        sys.exit(0)
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))
sys.exit(1)' <<<"$tree") && [[ -n ${FORM_X:-} ]]
}

asked_lines() { sed -n 's/^ASKED: //p' "$WT_DIR/demo.log"; }
shown() { grep -qx "SHOW: $DEMO_TITLE" "$WT_DIR/demo.log"; }

# The rectangle where the screen now differs from before.ppm, once two screenshots in a row agree
# on it (the menu fully drawn).
_changed() {
  shot now || return 1
  local r
  r=$(python3 "$here/shots.py" diff "$SHOTS/before.ppm" "$SHOTS/now.ppm") || return 1
  [[ -n $r && $r == "${LAST_CHANGE:-}" ]] && return 0
  LAST_CHANGE=$r
  return 1
}

# Where the screen holds the menu's pixels (menu.ppm), once that is one place.
_menu_found() {
  shot now || return 1
  MENU_AT=$(python3 "$here/shots.py" find "$SHOTS/menu.ppm" "$SHOTS/now.ppm") || return 1
  [[ -n $MENU_AT && $MENU_AT != *$'\n'* ]]
}

start_probe "$probe" PROBE_SHOW_MENU_FILE="$SHOTS/request"
wait_until "$WT_TIMEOUT" shown || fail "Form1 did not show"
wait_until "$WT_TIMEOUT" form_origin || fail "sway's tree has no window titled '$DEMO_TITLE'"
# settle <what>: waits until two screenshots in a row are alike, and keeps that one as before.ppm.
_settled() { shot before && cmp -s "$SHOTS/before.ppm" "$SHOTS/prev.ppm" || { cp "$SHOTS/before.ppm" "$SHOTS/prev.ppm"; false; }; }
settle() {
  rm -f "$SHOTS/prev.ppm"
  wait_until "$WT_TIMEOUT" _settled || fail "the screen did not settle $1"
}
settle "after Form1 showed"

# show_menu_at <x> <y>: asks the probe to show the menu at that point of Form1's window; sets
# WANT_X, WANT_Y (the screen pixel that point is, where the menu's corner must be) and MENU_W,
# MENU_H.
n=0
show_menu_at() {
  printf '%s %s\n' "$1" "$2" >"$SHOTS/request.tmp"
  chmod 644 "$SHOTS/request.tmp"
  mv "$SHOTS/request.tmp" "$SHOTS/request"
  n=$(( n + 1 ))
  wait_until "$WT_TIMEOUT" _wt_count_at_least menu_lines "$n" ||
    fail "the probe did not take the request to show the menu at $1,$2"
  local ml mt
  read -r _ _ ml mt < <(asked_lines | sed -n "${n}p")
  read -r MENU_W MENU_H < <(menu_lines | sed -n "${n}p")
  WANT_X=$(( (FORM_X + ml + $1) * SCALE )) WANT_Y=$(( (FORM_Y + mt + $2) * SCALE ))
  MENU_W=$(( MENU_W * SCALE )) MENU_H=$(( MENU_H * SCALE ))
}
menu_lines() { sed -n 's/^MENU: //p' "$WT_DIR/demo.log"; }

hide_menu() {
  local hides
  hides=$(menu_hides)
  printf 'hide\n' >"$SHOTS/request.tmp" && chmod 644 "$SHOTS/request.tmp" && mv "$SHOTS/request.tmp" "$SHOTS/request"
  wait_until "$WT_TIMEOUT" _wt_hides_above "$hides" || fail "the menu did not hide on request"
}

# Case 1: the menu over Form1's bare surface, the first time: the screen changes where the menu is
# and nowhere else, and that is at the point asked for, to the pixel. Its pixels are kept, to find
# it by in the cases after.
show_menu_at 30 100
LAST_CHANGE=""
wait_until "$WT_TIMEOUT" _changed || fail "the menu asked for at 30,100 of Form1: nothing changed on the screen"
read -r mx my mw mh <<<"$LAST_CHANGE"
[[ "$mx $my ${mw}x$mh" == "$WANT_X $WANT_Y ${MENU_W}x$MENU_H" ]] ||
  fail "the menu asked for at 30,100 of Form1 (whose surface is at $FORM_X,$FORM_Y): the screen changed at $mx,$my (${mw}x$mh), not at $WANT_X,$WANT_Y (${MENU_W}x$MENU_H)"
python3 "$here/shots.py" crop "$SHOTS/now.ppm" "$mx" "$my" "$mw" "$mh" "$SHOTS/menu.ppm"
pass "the menu asked for at 30,100 of Form1 is there to the pixel ($mx,$my, ${mw}x$mh)"
hide_menu

# Case 2: at other points of Form1: over its event log, and near its bottom right corner, where the
# menu reaches past Form1 onto the desktop. The menu is found by its pixels.
for at in "200 40" "380 170"; do
  read -r ax ay <<<"$at"
  show_menu_at "$ax" "$ay"
  wait_until "$WT_TIMEOUT" _menu_found || fail "the menu asked for at $at of Form1 is nowhere on the screen"
  [[ $MENU_AT == "$WANT_X $WANT_Y" ]] ||
    fail "the menu asked for at $at of Form1 (whose surface is at $FORM_X,$FORM_Y) is at ${MENU_AT/ /,}, not at $WANT_X,$WANT_Y"
  pass "the menu asked for at $at of Form1 is there to the pixel (${MENU_AT/ /,})"
  hide_menu
done
