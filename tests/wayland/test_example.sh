#!/usr/bin/env bash
# examples/ as it is (no probe, no PreferXWayland), on native Wayland, with real input: a right
# press on its window opens the menu as a popup with its corner on the pointer's pixel, and a
# click on "Quit" ends the program with status 0. The example prints nothing, so the test reads
# where the pointer is in which surface from the client's own Wayland protocol log
# (WAYLAND_DEBUG=client): the wl_pointer enter and motion events, in surface pixels.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/wayland/lib.sh
source "$here/lib.sh"

example=${3:?usage: test_example.sh <picpopup-demo> <picpopup-demo-probe> <picpopup-example>}

# The pointer's last place as the client was told it: "surface x y whole", the surface being the
# last one it entered, x and y its pixel, whole 1 when the point fell on a whole pixel of the
# surface. (While a window opens mutter scales it up from half its size about its centre: a
# point on it falls between its pixels then, and is not where the window will be.)
pointer_now() {
  awk 'match($0, /wl_pointer@[0-9]+\.(enter|motion)\(/) {
         sub(/\).*/, ""); sub(/.*\(/, ""); n = split($0, f, ", ")
         if (n == 4) surf = f[2]
         x = f[n-1] + 0; y = f[n] + 0
         printf "%s %d %d %d\n", surf, x, y, (x == int(x) && y == int(y))
       }
       /wl_pointer@[0-9]+\.leave\(/ { surf = "" }' "$WT_DIR/demo.log" | tail -n 1
}
popups() { grep -c 'get_popup(' "$WT_DIR/demo.log" || true; }
# _repainted_at <x> <y>: since the client first heard of the pointer at (x, y) of a surface, it
# has committed a new frame, and the compositor has answered every frame callback the client
# asked for. Qt 6.4's Wayland plugin can destroy a frame callback twice, and abort, when a popup
# hides while the answer to its last frame is on its way; a person clicks a row well after its
# highlight is drawn, and so does this test.
_repainted_at() {
  awk -v at="$1.00000000, $2.00000000)" '
       /wl_pointer@[0-9]+\.motion\(/ && index($0, at) { seen = 1 }
       seen && /-> wl_surface@[0-9]+\.commit\(/ { drawn = 1 }
       match($0, /\.frame\(new id wl_callback@[0-9]+\)/) { open[substr($0, RSTART + 14, RLENGTH - 15)] = 1 }
       match($0, /wl_callback@[0-9]+\.done\(/) { delete open[substr($0, RSTART, RLENGTH - 6)] }
       END { n = 0; for (k in open) n++; exit !(drawn && n == 0) }' "$WT_DIR/demo.log"
}
_popups_above() { [[ $(popups) -gt $1 ]]; }

# _pointer_is <surface|other> <x> <y>: the client last heard of the pointer at the whole pixel
# (x, y) of that surface (other: of any surface but the window's).
_pointer_is() {
  local s x y whole
  read -r s x y whole < <(pointer_now) || return 1
  [[ $x == "$2" && $y == "$3" && $whole == 1 && -n $s ]] || return 1
  if [[ $1 == other ]]; then [[ $s != "$WINDOW" ]]; else [[ $s == "$1" ]]; fi
}

start_probe "$example" WAYLAND_DEBUG=client

# The window: a move to each point of a grid until the client hears of the pointer in one of its
# surfaces; the screen point less the surface point is the surface's corner.
find_window() {
  local deadline=$(( $(_wt_now_us) + WT_TIMEOUT * 1000000 )) x y s sx sy whole
  while [[ $(_wt_now_us) -lt $deadline ]]; do
    for y in 60 260 460 660 860; do
      for x in 60 260 460 660 860 1060; do
        wl to "$x" "$y"
        wait_until 0.3 _pointer_moved_to "$x" "$y" || continue
        read -r s sx sy whole < <(pointer_now)
        # Over the window while it opens: off and back until the point falls on a whole pixel.
        while [[ $whole != 1 && $(_wt_now_us) -lt $deadline ]]; do
          wl to $(( x + 1 )) $(( y + 1 ))
          wl to "$x" "$y"
          wait_until 1 _pointer_moved_to "$x" "$y" || true
          read -r s sx sy whole < <(pointer_now)
        done
        [[ $whole == 1 ]] || continue
        # A report that came late belongs to an earlier point: one more pixel must give the
        # point one pixel further on the same surface.
        WINDOW=$s
        wl to $(( x + 1 )) $(( y + 1 ))
        if wait_until 1 _pointer_is "$s" $(( sx + 1 )) $(( sy + 1 )); then
          WIN_X=$(( x - sx )) WIN_Y=$(( y - sy ))
          return 0
        fi
        LAST_POINTER=$(pointer_now)
      done
    done
  done
  fail "the pointer reached no surface of the example over the whole screen"
}
# The client heard of the pointer since the last move, at a point that puts its surface's corner
# on the screen.
_pointer_moved_to() {
  local now
  now=$(pointer_now)
  [[ -n $now && $now != "${LAST_POINTER:-}" ]] || return 1
  LAST_POINTER=$now
  local s sx sy whole
  read -r s sx sy whole <<<"$now"
  [[ -n $s ]] && (( sx <= $1 && sy <= $2 ))
}
find_window
pass "the example's window is at $WIN_X,$WIN_Y (surface $WINDOW)"

# A right press well inside the window's label (it is 320 x 200, below Qt's own title bar).
px=$(( WIN_X + 160 )) py=$(( WIN_Y + 130 ))
wl to "$px" "$py"
# The compositor may still move the window by a pixel after it first showed: the press only has
# to land well inside it, and the menu's place is checked against the pointer, not the window.
_pointer_inside() {
  local s x y whole
  read -r s x y whole < <(pointer_now) || return 1
  [[ $s == "$WINDOW" ]] && (( x >= 140 && x <= 180 && y >= 110 && y <= 150 ))
}
wait_until "$WT_TIMEOUT" _pointer_inside ||
  fail "the pointer did not reach the window near 160,130: the client last heard of it at $(pointer_now)"
before=$(popups)
wl click 3
wait_until "$WT_TIMEOUT" _popups_above "$before" || fail "a right press on the window made no popup"
# The menu's corner on the pointer's pixel: the pointer 10 px right of and below the press is at
# (10, 10) of the menu's surface. (The move is repeated until the menu is on the screen.)
deadline=$(( $(_wt_now_us) + WT_TIMEOUT * 1000000 ))
until _pointer_is other 10 10; do
  [[ $(_wt_now_us) -lt $deadline ]] || fail "the pointer 10,10 past the right press is not at 10,10 of the menu: $(pointer_now)"
  wl to $(( px + 11 )) $(( py + 11 ))
  wl to $(( px + 10 )) $(( py + 10 ))
  wait_until 0.3 _pointer_is other 10 10 || true
done
pass "a right press opens the menu as a popup with its corner on the pointer's pixel"

# "Quit": the third row, below Open, Save and the separator (19 px rows, a 10 px separator, in the
# menu's 3 px frame); a click on it ends the program with status 0.
wl to $(( px + 3 + 40 )) $(( py + 3 + 48 + 10 ))
wait_until "$WT_TIMEOUT" _pointer_is other 43 61 || fail "the pointer is not over the menu's Quit row: $(pointer_now)"
wait_until "$WT_TIMEOUT" _repainted_at 43 61 || fail "the menu drew no frame for its Quit row's highlight"
wl click 1
status=$(wait_exit "$WT_TIMEOUT") || fail "the example still runs $WT_TIMEOUT s after a click on Quit"
[[ $status -eq 0 ]] || fail "the example ended with status $status after a click on Quit"
pass "a click on Quit ends the example with status 0"
