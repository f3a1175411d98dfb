# shellcheck shell=bash
# Helpers for window tests written in bash. A test sources this file, gets
# the demo binary as $1 and exits 0 on pass, non-zero on failure, 77 to skip.
#
# Sourcing this file skips the test when there is no X display, and fails it
# when the display has no window manager: the tests check what a user sees
# on a managed desktop (frames, focus, Alt+F4), which a bare server lacks.
#
# Window ids are printed in decimal, as xdotool prints them.
# Deadlines are generous because the tests must also pass on a loaded 2-core
# machine with sanitizer builds; WT_TIMEOUT (seconds) sets the default one.

WT_TIMEOUT=${WT_TIMEOUT:-20}
WT_DEMO_PIDS=()
WT_DIR=""

fail() {
  echo "FAIL: $*" >&2
  _wt_dump_logs
  exit 1
}

pass() { echo "PASS: $*"; }

_wt_now_us() { local t=${EPOCHREALTIME}; echo "${t//[^0-9]/}"; }

# wait_until <seconds> <command...>
# Runs the command every 50 ms until it succeeds. At the deadline prints what
# it waited for and returns 1 (which ends a test running under set -e).
wait_until() {
  local secs=$1
  shift
  local deadline=$(( $(_wt_now_us) + secs * 1000000 ))
  while :; do
    "$@" >/dev/null 2>&1 && return 0
    if [[ $(_wt_now_us) -ge $deadline ]]; then
      echo "FAIL: timed out after ${secs} s waiting for: $*" >&2
      return 1
    fi
    sleep 0.05
  done
}

# Hex or decimal window id to decimal.
_wt_dec() { printf '%d' "$1"; }
_wt_hex() { printf '0x%x' "$1"; }

# Regex-escapes a string for xdotool's --name pattern.
_wt_regex_escape() { printf '%s' "$1" | sed 's/[][\.*^$+?(){}|/]/\\&/g'; }

# Mapped windows whose name is exactly <name>, one id a line.
_wt_windows_named() {
  local name=$1 id
  xdotool search --onlyvisible --name "^$(_wt_regex_escape "$name")\$" 2>/dev/null |
    while read -r id; do
      [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$name" ]] && echo "$id"
    done
  return 0
}

_wt_has_window_named() { [[ -n $(_wt_windows_named "$1") ]]; }

# wait_for_window_by_name <name> [seconds]
# Waits until a mapped window is named exactly <name>; prints its id.
wait_for_window_by_name() {
  local name=$1 secs=${2:-$WT_TIMEOUT}
  wait_until "$secs" _wt_has_window_named "$name" ||
    { echo "FAIL: no mapped window named '$name'" >&2; return 1; }
  local ids
  ids=$(_wt_windows_named "$name")
  echo "${ids%%$'\n'*}"
}

# The window the window manager reports as active, in decimal; 0 for none.
active_window() {
  local hex
  hex=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null |
        sed -n 's/.*window id # \(0x[0-9a-fA-F]*\).*/\1/p')
  [[ -n $hex ]] || { echo 0; return 0; }
  _wt_dec "$hex"
}

_wt_is_active() { [[ $(active_window) == "$(_wt_dec "$1")" ]]; }

# focus_window: the window that holds the X input focus, in decimal (0 for
# none, 1 for PointerRoot). The menu is a window no window manager manages, so
# _NET_ACTIVE_WINDOW does not follow it; the X focus does.
focus_window() {
  local id
  id=$(xdotool getwindowfocus -f 2>/dev/null) || { echo 0; return 0; }
  echo "${id:-0}"
}

_wt_has_focus() { [[ $(focus_window) == "$(_wt_dec "$1")" ]]; }

# activate_window <id>: asks the window manager to activate it and waits until
# it holds the X focus. (xdotool's own --sync has no deadline.)
activate_window() {
  xdotool windowactivate "$1" 2>/dev/null || true
  wait_until "$WT_TIMEOUT" _wt_has_focus "$1"
}

# window_geometry <id>: prints "x y width height" of the window itself
# (without the frame), x and y relative to the root.
window_geometry() {
  xwininfo -id "$1" 2>/dev/null | awk '
    /Absolute upper-left X:/ { x = $NF }
    /Absolute upper-left Y:/ { y = $NF }
    /^ *Width:/  { w = $NF }
    /^ *Height:/ { h = $NF }
    END { if (w == "") exit 1; print x, y, w, h }'
}

# frame_extents <id>: prints "left right top bottom" of the frame the window
# manager put around the client; fails while the window is not yet managed.
frame_extents() {
  local line
  if [[ $WT_DESKTOP == weston ]]; then
    _wt_parent_extents "$1"
    return
  fi
  line=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null) || return 1
  [[ $line == *=* ]] || return 1
  echo "${line#*= }" | tr -d ','
}

# Weston's X window manager sets no _NET_FRAME_EXTENTS: the frame is the
# window's parent, once it has been reparented into one.
_wt_parent_extents() {
  local parent px py pw ph x y w h
  parent=$(xwininfo -id "$1" -tree 2>/dev/null | sed -n 's/^ *Parent window id: \(0x[0-9a-fA-F]*\).*/\1/p')
  [[ -n $parent ]] || return 1
  xwininfo -id "$1" -tree 2>/dev/null | grep -q 'Parent window id: .*(the root window)' && return 1
  read -r px py pw ph < <(window_geometry "$parent") || return 1
  read -r x y w h < <(window_geometry "$1") || return 1
  echo "$(( x - px )) $(( px + pw - x - w )) $(( y - py )) $(( py + ph - y - h ))"
}

_wt_has_wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state'; }

# client_of <id>: the client window (the one carrying WM_STATE) at or below
# <id>, for when all one has is a frame window, e.g. from xwininfo -root.
client_of() {
  local queue=("$(_wt_dec "$1")") w child
  while [[ ${#queue[@]} -gt 0 ]]; do
    w=${queue[0]}
    queue=("${queue[@]:1}")
    if _wt_has_wm_state "$w"; then echo "$w"; return 0; fi
    while read -r child; do
      [[ -n $child ]] && queue+=("$(_wt_dec "$child")")
    done < <(xwininfo -id "$w" -children 2>/dev/null |
             sed -n 's/^ *\(0x[0-9a-fA-F]*\) .*/\1/p')
  done
  return 1
}

# net_wm_state <id>: the _NET_WM_STATE atoms, space separated (may be empty).
net_wm_state() {
  local line
  line=$(xprop -id "$1" _NET_WM_STATE 2>/dev/null) || return 1
  [[ $line == *=* ]] || { echo ""; return 0; }
  echo "${line#*=}" | tr -d ',' | xargs
}

# start_demo <binary> [args...]
# Starts the program in the background on the X display and sets DEMO_PID to
# its process id. Call it directly, not in $(...). Its output goes to a log
# that fail() shows, so sanitizer reports end up in the test output.
start_demo() {
  local bin=$1
  shift
  [[ -x $bin ]] || fail "not an executable: $bin"
  local n=${#WT_DEMO_PIDS[@]}
  local pidfile="$WT_DIR/pid.$n"
  # A wrapper shell waits for the program and records its exit status, so
  # wait_exit can read it from anywhere, even from a command substitution.
  # The program is kept off D-Bus: the tests need no bus, and where none is
  # reachable libdbus leaks a buffer on the failed connect, which
  # LeakSanitizer reports at exit as a failure of ours.
  (
    set +e
    QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=disabled: \
      "$bin" "$@" </dev/null >"$WT_DIR/demo.$n.log" 2>&1 &
    pid=$!
    echo "$pid" >"$pidfile.tmp" && mv "$pidfile.tmp" "$pidfile"
    wait "$pid"
    echo $? >"$WT_DIR/exit.$pid.tmp" && mv "$WT_DIR/exit.$pid.tmp" "$WT_DIR/exit.$pid"
  ) </dev/null >/dev/null 2>&1 &
  wait_until "$WT_TIMEOUT" test -s "$pidfile" || fail "could not start $bin"
  DEMO_PID=$(<"$pidfile")
  WT_DEMO_PIDS+=("$DEMO_PID")
}

_wt_has_exited() { [[ -s $WT_DIR/exit.$1 ]]; }

# wait_exit <pid> <seconds>: waits for a program started by start_demo to end
# and prints its exit status (128+N when killed by signal N).
wait_exit() {
  local pid=$1 secs=$2
  wait_until "$secs" _wt_has_exited "$pid" ||
    { echo "FAIL: process $pid still running after ${secs} s" >&2; return 1; }
  cat "$WT_DIR/exit.$pid"
}

_wt_dump_logs() {
  local f
  echo "--- windows on $DISPLAY (xwininfo -root -tree):" >&2
  xwininfo -root -tree 2>&1 | head -n 80 >&2 || true
  if [[ -n ${XSESSION_WM_LOG:-} && -s $XSESSION_WM_LOG ]]; then
    echo "--- window manager log:" >&2
    tail -n 40 "$XSESSION_WM_LOG" >&2
  fi
  [[ -n $WT_DIR ]] || return 0
  for f in "$WT_DIR"/demo.*.log; do
    [[ -s $f ]] || continue
    echo "--- output of the program ($(basename "$f")):" >&2
    tail -n 60 "$f" >&2
  done
}

_wt_cleanup() {
  local pid
  for pid in "${WT_DEMO_PIDS[@]}"; do
    _wt_has_exited "$pid" && continue
    kill -TERM "$pid" 2>/dev/null || true
    wait_until 10 _wt_has_exited "$pid" 2>/dev/null || kill -KILL "$pid" 2>/dev/null || true
  done
  [[ -n $WT_DIR ]] && rm -rf "$WT_DIR"
  WT_DIR=""
}

_wt_wm_running() {
  local hex
  hex=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null |
        sed -n 's/.*window id # \(0x[0-9a-fA-F]*\).*/\1/p')
  [[ -n $hex && $hex != 0x0 ]]
}

# ---- Mapping and screen pixels ------------------------------------------------

# window_mapped <id>: the window is mapped and viewable.
window_mapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# window_not_mapped <id>: unmapped or destroyed.
window_not_mapped() { ! window_mapped "$1"; }

# windows_of <pid>: the mapped windows of a process (by _NET_WM_PID), one a line.
windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null || true; }

# any_windows_of <pid>: all its windows, mapped or not, one a line.
any_windows_of() { xdotool search --pid "$1" 2>/dev/null || true; }

# grab_screen <x> <y> <width> <height>: reads that area of the screen into WT_PIX,
# keyed "x,y" from the area's corner, values RRGGBB. Fails unless every pixel was
# read. The whole screenshot stays in $WT_DIR/screen.png until the next grab.
declare -gA WT_PIX=()
grab_screen() {
  local x=$1 y=$2 w=$3 h=$4 key val
  WT_PIX=()
  import -window root "$WT_DIR/screen.png" 2>/dev/null || return 1
  while read -r key val; do
    WT_PIX[$key]=$val
  done < <(convert "$WT_DIR/screen.png" -crop "${w}x${h}+${x}+${y}" +repage \
             -alpha off -depth 8 txt:- 2>/dev/null |
           awk 'NR > 1 { sub(/:$/, "", $1); print $1, toupper(substr($3, 2, 6)) }')
  [[ ${#WT_PIX[@]} -eq $(( w * h )) ]]
}

# pixel <x> <y>: the colour of a grabbed pixel, RRGGBB; empty outside the area.
pixel() { echo "${WT_PIX[$1,$2]:-}"; }

# count_colour <RRGGBB> <x> <y> <width> <height>: how many grabbed pixels of the
# rectangle have that colour.
count_colour() {
  local c=$1 x0=$2 y0=$3 w=$4 h=$5 x y n=0
  for (( y = y0; y < y0 + h; y++ )); do
    for (( x = x0; x < x0 + w; x++ )); do
      [[ ${WT_PIX[$x,$y]:-} == "$c" ]] && n=$(( n + 1 ))
    done
  done
  echo "$n"
}

# count_near <RRGGBB> <tolerance> <x> <y> <width> <height>: how many grabbed
# pixels of the rectangle are within <tolerance> of the colour on each channel.
# For text, which anti-aliasing rarely paints in its exact colour.
count_near() {
  local c=$1 tol=$2 x0=$3 y0=$4 w=$5 h=$6 x y n=0 p
  local r=$(( 16#${c:0:2} )) g=$(( 16#${c:2:2} )) b=$(( 16#${c:4:2} )) dr dg db
  for (( y = y0; y < y0 + h; y++ )); do
    for (( x = x0; x < x0 + w; x++ )); do
      p=${WT_PIX[$x,$y]:-}
      [[ -n $p ]] || continue
      dr=$(( 16#${p:0:2} - r )) dg=$(( 16#${p:2:2} - g )) db=$(( 16#${p:4:2} - b ))
      (( ${dr#-} <= tol && ${dg#-} <= tol && ${db#-} <= tol )) && n=$(( n + 1 ))
    done
  done
  echo "$n"
}

# use_default_palette: makes programs started after it use Qt's Fusion style and
# its default palette, whose colours the PAL_ values give, whatever desktop theme
# the environment names. Tests that compare screen colours call it first.
use_default_palette() {
  export QT_STYLE_OVERRIDE=Fusion
  unset QT_QPA_PLATFORMTHEME XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION \
        GNOME_DESKTOP_SESSION_ID
}
# shellcheck disable=SC2034  # for the tests that source this file
{
  PAL_FACE=EFEFEF            # button face, the menu's background
  PAL_HIGHLIGHT=308CC6
  PAL_HIGHLIGHT_TEXT=FFFFFF
  PAL_LIGHT=FFFFFF
  PAL_DARK=9F9F9F
}

# ---- The probe's event log ----------------------------------------------------
# The probe prints every line it adds to its event list as "LST: <line>"; start_demo
# collects it in the program's log. expect_log and expect_no_log check the lines in
# order, each line once.

declare -gA WT_LOG_SEEN=()

_wt_log_file() {
  local i
  for i in "${!WT_DEMO_PIDS[@]}"; do
    [[ ${WT_DEMO_PIDS[$i]} == "$1" ]] && { echo "$WT_DIR/demo.$i.log"; return 0; }
  done
  return 1
}

# log_lines <pid>: the event list lines the probe printed so far.
log_lines() {
  local f
  f=$(_wt_log_file "$1") || return 1
  sed -n 's/^LST: //p' "$f"
}

_wt_log_count_at_least() { [[ $(log_lines "$1" | wc -l) -ge $2 ]]; }

_wt_log_since() { log_lines "$1" | tail -n +"$(( $2 + 1 ))"; }

# expect_log <pid> <line>...: waits for the next lines of the event log and fails
# unless they are exactly these, in this order. WT_LOG_CONTEXT, if set, starts the
# message.
expect_log() {
  local pid=$1
  shift
  local seen=${WT_LOG_SEEN[$pid]:-0}
  local want=$(( seen + $# )) got expected
  local context=${WT_LOG_CONTEXT:+$WT_LOG_CONTEXT: }
  expected=$(printf '%s\n' "$@")
  if ! wait_until "$WT_TIMEOUT" _wt_log_count_at_least "$pid" "$want"; then
    got=$(_wt_log_since "$pid" "$seen")
    fail "${context}expected the event log to go on with [${expected//$'\n'/|}], it has [${got//$'\n'/|}]"
  fi
  got=$(_wt_log_since "$pid" "$seen" | head -n $#)
  [[ $got == "$expected" ]] ||
    fail "${context}expected the event log to go on with [${expected//$'\n'/|}], it has [${got//$'\n'/|}]"
  WT_LOG_SEEN[$pid]=$want
}

# expect_no_log <pid> <why>: fails if the event log has lines not yet checked. Only
# meaningful once the program has handled something that came after the input
# that should have logged nothing (expect_log of a later line does that).
expect_no_log() {
  local seen=${WT_LOG_SEEN[$1]:-0} got
  got=$(_wt_log_since "$1" "$seen")
  [[ -z $got ]] || fail "$2: unexpected event log lines [${got//$'\n'/|}]"
}

# ---- The demo's two windows ---------------------------------------------------

DEMO_TITLE="Try PopUp Menu : Right Click on the Form"
DEMO_CLIENT_H=167   # Form1's client area, below its menu bar
MENU_INSET=3        # the menu paints its own 3 px frame; its client area is inside
# Where the sample menu's rows are (19 px rows, a 10 px separator above row 4),
# and below the menu's content height.
# shellcheck source=tests/support/sample_rows.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/sample_rows.sh"
# shellcheck disable=SC2034  # for the tests that source this file
MENU_CONTENT_H=105

# start_form <binary>: starts the demo and waits until the window manager framed
# Form1; sets DEMO_PID and FORM_WIN, and forgets any earlier menu window.
start_form() {
  _wt_has_window_named "$DEMO_TITLE" && fail "a window named '$DEMO_TITLE' is already open"
  start_demo "$1"
  FORM_WIN=$(wait_for_window_by_name "$DEMO_TITLE") ||
    fail "the demo showed no window titled '$DEMO_TITLE'"
  wait_until "$WT_TIMEOUT" frame_extents "$FORM_WIN" ||
    fail "the window manager never framed Form1"
  MENU_WIN=""
}

# form_point <x> <y>: the screen pixel of Form1's client pixel (x, y), wherever
# Form1 is now.
form_point() {
  local geom wx wy wh
  geom=$(window_geometry "$FORM_WIN") || return 1
  read -r wx wy _ wh <<<"$geom"
  echo "$(( wx + $1 )) $(( wy + wh - DEMO_CLIENT_H + $2 ))"
}

# pointer_on_form <x> <y>: moves the pointer onto Form1's client pixel.
pointer_on_form() {
  local p
  p=$(form_point "$1" "$2") || fail "cannot read Form1's geometry"
  # shellcheck disable=SC2086  # "x y"
  xdotool mousemove $p
}

# menu_point <x> <y>: the screen pixel of the menu's client pixel (x, y).
menu_point() { echo "$(( MENU_X + MENU_INSET + $1 )) $(( MENU_Y + MENU_INSET + $2 ))"; }

# pointer_on_menu <x> <y>: moves the pointer onto the menu's client pixel.
pointer_on_menu() {
  # shellcheck disable=SC2046  # "x y"
  xdotool mousemove $(menu_point "$1" "$2")
}

# _wt_menu_at <x> <y>: a mapped window of the demo other than Form1 has its corner
# at (x, y); sets MENU_WIN, MENU_X, MENU_Y, MENU_W, MENU_H from it.
_wt_menu_at() {
  local id geom x y w h
  for id in $(windows_of "$DEMO_PID"); do
    [[ $id == "$FORM_WIN" ]] && continue
    geom=$(window_geometry "$id") || continue
    read -r x y w h <<<"$geom"
    if [[ $x == "$1" && $y == "$2" ]]; then
      MENU_WIN=$id MENU_X=$x MENU_Y=$y MENU_W=$w MENU_H=$h
      return 0
    fi
  done
  return 1
}

# _wt_demo_windows: the demo's mapped windows and their geometry, for messages.
_wt_demo_windows() {
  local id out=""
  for id in $(windows_of "$DEMO_PID"); do
    out+=" $id at [$(window_geometry "$id" 2>/dev/null)]"
  done
  echo "${out:- none}"
}

# wait_menu_at <x> <y> <what>: waits until the menu is mapped with its top-left
# corner at the screen pixel (x, y), after <what>; sets MENU_WIN and its geometry.
wait_menu_at() {
  wait_until "$WT_TIMEOUT" _wt_menu_at "$1" "$2" ||
    fail "$3: no menu at $1,$2; the demo's mapped windows:$(_wt_demo_windows)"
}

# show_menu_on_form <x> <y>: right press and release on Form1's client pixel
# (x, y) and waits for the menu there.
show_menu_on_form() {
  local p
  p=$(form_point "$1" "$2") || fail "cannot read Form1's geometry"
  # shellcheck disable=SC2086  # "x y"
  xdotool mousemove $p click 3
  wait_menu_at "${p% *}" "${p#* }" "right click on Form1 at client $1,$2"
}

# client_list: the window manager's _NET_CLIENT_LIST (what taskbars, pagers and
# Alt+Tab show), in decimal, space separated.
client_list() {
  local line id out=""
  line=$(xprop -root _NET_CLIENT_LIST 2>/dev/null) || return 0
  [[ $line == *"window id #"* ]] || return 0
  for id in $(echo "${line#*# }" | tr -d ','); do out+=" $(_wt_dec "$id")"; done
  echo "$out"
}

# popup_checks: the shown menu (MENU_WIN) is an override-redirect window whose
# first window type is _NET_WM_WINDOW_TYPE_POPUP_MENU, which the window manager
# neither frames nor lists.
popup_checks() {
  local info types
  info=$(xwininfo -id "$MENU_WIN" 2>/dev/null) || fail "the menu window $MENU_WIN is gone"
  grep -q 'Override Redirect State: yes' <<<"$info" ||
    fail "the menu is not an override-redirect window"
  types=$(xprop -id "$MENU_WIN" _NET_WM_WINDOW_TYPE 2>/dev/null || true)
  [[ ${types#*= } == _NET_WM_WINDOW_TYPE_POPUP_MENU* ]] ||
    fail "the menu's window type is [${types#*= }], expected _NET_WM_WINDOW_TYPE_POPUP_MENU first"
  xwininfo -id "$MENU_WIN" -tree 2>/dev/null | grep -q 'Parent window id: .*(the root window)' ||
    fail "the menu is not a child of the root window: the window manager framed it"
  [[ " $(client_list) " != *" $MENU_WIN "* ]] ||
    fail "the menu is in the window manager's client list (taskbar, pager, Alt+Tab)"
}

# grab_menu: grab_screen of the whole menu window.
grab_menu() { grab_screen "$MENU_X" "$MENU_Y" "$MENU_W" "$MENU_H"; }

# menu_pixel <x> <y>: the colour of the menu's client pixel in the last grab_menu.
menu_pixel() { pixel $(( $1 + MENU_INSET )) $(( $2 + MENU_INSET )); }

# Screen checks set WT_WHY to what they found wrong.
WT_WHY=""

# want_menu_pixels <colour> <x> <y> <count> <dx> <dy> <what>: <count> menu client
# pixels from (x, y) on, stepping by (dx, dy), all have the colour.
want_menu_pixels() {
  local c=$1 x=$2 y=$3 n=$4 dx=$5 dy=$6 what=$7 i got
  for (( i = 0; i < n; i++ )); do
    got=$(menu_pixel $(( x + i * dx )) $(( y + i * dy )))
    [[ $got == "$c" ]] || {
      WT_WHY="$what: pixel $(( x + i * dx )),$(( y + i * dy )) is ${got:-unread}, expected $c"
      return 1
    }
  done
}

# menu_text_pixels <colour> <x> <y> <width> <height>: menu client pixels of the
# rectangle near the colour, as anti-aliased text in it paints them.
menu_text_pixels() { count_near "$1" 48 $(( $2 + MENU_INSET )) $(( $3 + MENU_INSET )) "$4" "$5"; }

# wait_screen <what> <check> [args...]: runs the check (which grabs the screen)
# until it passes; at the deadline fails with what it found wrong last.
wait_screen() {
  local what=$1
  shift
  WT_WHY="the screen could not be read"
  wait_until "$WT_TIMEOUT" "$@" || fail "$what: $WT_WHY"
}


# pointer_on_row <row> [part]: moves the pointer onto a row (default: its caption).
pointer_on_row() {
  local x y
  read -r x y < <(row_spot "$1" "${2:-caption}")
  pointer_on_menu "$x" "$y"
}

# enter_row <row> [part]: moves the pointer onto a row and expects the probe to
# log the entry; for a row other than the last one entered.
enter_row() {
  pointer_on_row "$@"
  expect_log "$DEMO_PID" "MouseMove on $1"
}

# wait_menu_hidden <what>: waits until the menu window is unmapped, after <what>.
wait_menu_hidden() {
  [[ -n ${MENU_WIN:-} ]] || fail "wait_menu_hidden: no menu was shown"
  wait_until "$WT_TIMEOUT" window_not_mapped "$MENU_WIN" ||
    fail "$1: the menu is still shown"
}

# The desktop the test runs on (scripts/xsession.sh names it).
WT_DESKTOP=${XSESSION_DESKTOP:-openbox}

# skip <why>: ends the test as skipped, saying why.
skip() {
  echo "SKIP: $* (on $WT_DESKTOP)"
  exit 77
}

# needs_pointer: skips a test that drives the pointer with XTest where that
# cannot be done: under Weston's XWayland XTest motion is ignored, and a motion
# followed by a click makes Xwayland crash (every X client loses its
# connection). The API test drives those cases in-process there.
needs_pointer() {
  [[ $WT_DESKTOP != weston ]] ||
    skip "XTest cannot drive the pointer under Weston's XWayland"
}

if [[ -z ${DISPLAY:-} ]]; then
  echo "SKIP: DISPLAY is not set; window tests need an X display with a window manager"
  exit 77
fi
for _wt_tool in xdotool xprop xwininfo wmctrl; do
  command -v "$_wt_tool" >/dev/null 2>&1 || fail "$_wt_tool not found; run scripts/deps.sh test"
done
unset _wt_tool
wait_until "$WT_TIMEOUT" _wt_wm_running ||
  fail "no window manager on $DISPLAY (scripts/xsession.sh starts one)"

WT_DIR=$(mktemp -d "${TMPDIR:-/tmp}/windowtest.XXXXXX")
# Qt wants a private runtime directory; giving it one keeps warnings about a
# missing one out of the logs.
if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
  mkdir -m 700 "$WT_DIR/runtime"
  export XDG_RUNTIME_DIR=$WT_DIR/runtime
fi
trap _wt_cleanup EXIT
# Turn INT and TERM into a normal exit so the cleanup above still runs.
trap 'exit 130' INT
trap 'exit 143' TERM
