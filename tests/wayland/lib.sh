# shellcheck shell=bash
# Helpers for the native Wayland tests. Sourcing this file starts a private
# headless compositor (scripts/waylandsession.sh; WL_COMPOSITOR, default
# mutter) and skips the test, saying why, when it cannot start. The test then
# runs the demo's probe on it with Qt's wayland platform and drives it with
# real input injected through the compositor.
#
# Wayland tells no client where its windows are, and the tests learn it the
# same way: a middle press (which the demo ignores) where a window is makes
# the probe print the press's point in that window ("PRESS:" lines), and the
# screen point minus that point is the window's corner. Every later point is
# worked out from that corner: Form1's (FORM_X, FORM_Y: its client area's
# top left, menu bar included) and the menu's (MENU_X, MENU_Y).
#
# Deadlines are generous for loaded 2-core machines and sanitizer builds;
# WT_TIMEOUT (seconds) sets the default one.

WT_TIMEOUT=${WT_TIMEOUT:-20}
WT_DIR=""
DEMO_PID=""

DEMO_TITLE="Try PopUp Menu : Right Click on the Form"
DEMO_CLIENT_H=167   # Form1's client area, below its menu bar
MENU_INSET=3        # the menu paints its own 3 px frame; its client area is inside
# Where the sample menu's rows are (19 px rows, a 10 px separator above row 4).
# shellcheck source=tests/support/sample_rows.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/sample_rows.sh"

_wt_now_us() { local t=${EPOCHREALTIME}; echo "${t//[^0-9]/}"; }

_wt_dump() {
  [[ -n $WT_DIR ]] || return 0
  if [[ -s $WT_DIR/demo.log ]]; then
    echo "--- output of the program (a line repeated at once shown once, with its count):" >&2
    # A wait that taps a key for its deadline repeats one line hundreds of times.
    awk 'function out() { if (n) print prev (n > 1 ? "   [x" n "]" : "") }
         $0 == prev { n++; next } { out(); prev = $0; n = 1 } END { out() }' "$WT_DIR/demo.log" |
      tail -n 200 >&2
  fi
  if [[ -n ${WLSESSION_DIR:-} && -s $WLSESSION_DIR/compositor.log ]]; then
    echo "--- compositor log:" >&2
    tail -n 20 "$WLSESSION_DIR/compositor.log" >&2
  fi
}

fail() {
  echo "FAIL: $* (on $WL_COMPOSITOR)" >&2
  _wt_dump
  exit 1
}

pass() { echo "PASS: $* (on $WL_COMPOSITOR)"; }

skip() {
  echo "SKIP: $* (on $WL_COMPOSITOR)"
  exit 77
}

# wait_until <seconds> <command...>: the command every 50 ms until it succeeds;
# 1 at the deadline. The seconds may have a fraction (0.3).
wait_until() {
  local whole=${1%.*} frac=000000
  [[ $1 == *.* ]] && frac=${1#*.}000000
  shift
  local deadline=$(( $(_wt_now_us) + ${whole:-0} * 1000000 + 10#${frac:0:6} ))
  while ! "$@" >/dev/null 2>&1; do
    [[ $(_wt_now_us) -lt $deadline ]] || return 1
    sleep 0.05
  done
}

# wl <input command>: one input command (see scripts/wayland_input.py).
wl() { wlsession_input "$@" || fail "the compositor refused the input '$*'"; }

# ---- The program ---------------------------------------------------------------

# start_probe <binary> [VAR=value...]: starts the probe on the Wayland display,
# as the session's user, with those variables too; DEMO_PID is its pid and its
# exit status lands in $WT_DIR/exit once it ends.
start_probe() {
  local bin=$1
  shift
  "${WLSESSION_AS[@]}" test -x "$bin" ||
    skip "the session's user $WLSESSION_USER cannot run $bin (the build is not readable by it)"
  rm -f "$WT_DIR/pid" "$WT_DIR/exit"
  : >"$WT_DIR/demo.log"
  (
    set +e
    "${WLSESSION_RUN[@]}" ${WT_QT_LOG:+"QT_LOGGING_RULES=$WT_QT_LOG"} "$@" "$bin" </dev/null >"$WT_DIR/demo.log" 2>&1 &
    pid=$!
    echo "$pid" >"$WT_DIR/pid.tmp" && mv "$WT_DIR/pid.tmp" "$WT_DIR/pid"
    wait "$pid"
    echo $? >"$WT_DIR/exit.tmp" && mv "$WT_DIR/exit.tmp" "$WT_DIR/exit"
  ) </dev/null >/dev/null 2>&1 &
  wait_until "$WT_TIMEOUT" test -s "$WT_DIR/pid" || fail "could not start $bin"
  DEMO_PID=$(<"$WT_DIR/pid")
  LOG_SEEN=0
  PRESS_SEEN=0
  KEY_SEEN=0
  MENU_UP=0
  LAST_ROW=4  # a new menu's LastMenu is its last row
}

_wt_exited() { [[ -s $WT_DIR/exit ]]; }

# wait_exit <seconds>: waits for the probe to end; prints its exit status.
wait_exit() {
  wait_until "$1" _wt_exited || return 1
  cat "$WT_DIR/exit"
}

stop_probe() {
  [[ -n $DEMO_PID ]] || return 0
  if ! _wt_exited; then
    kill -TERM "$DEMO_PID" 2>/dev/null || true
    wait_until 10 _wt_exited || kill -KILL "$DEMO_PID" 2>/dev/null || true
  fi
  DEMO_PID=""
}

# ---- What the probe printed ------------------------------------------------------

log_lines() { sed -n 's/^LST: //p' "$WT_DIR/demo.log"; }
press_lines() { sed -n 's/^PRESS: //p' "$WT_DIR/demo.log"; }
_wt_count_at_least() { [[ $("$1" | wc -l) -ge $2 ]]; }

# expect_log <line>...: waits for the next lines of the event log and fails
# unless they are exactly these, in this order.
expect_log() {
  local want=$(( LOG_SEEN + $# )) got expected
  expected=$(printf '%s\n' "$@")
  if ! wait_until "$WT_TIMEOUT" _wt_count_at_least log_lines "$want"; then
    got=$(log_lines | tail -n +"$(( LOG_SEEN + 1 ))")
    fail "${WT_CONTEXT:+$WT_CONTEXT: }expected the event log to go on with [${expected//$'\n'/|}], it has [${got//$'\n'/|}]"
  fi
  got=$(log_lines | tail -n +"$(( LOG_SEEN + 1 ))" | head -n $#)
  [[ $got == "$expected" ]] ||
    fail "${WT_CONTEXT:+$WT_CONTEXT: }expected the event log to go on with [${expected//$'\n'/|}], it has [${got//$'\n'/|}]"
  LOG_SEEN=$want
  # The menu's LastMenu, as the events tell it: the row entered or clicked last; the last
  # row after Menu_Closed.
  local line
  for line in "$@"; do
    case $line in
      "MouseMove on "*) LAST_ROW=${line##* } ;;
      "Click on "*) LAST_ROW=${line##* } MENU_UP=0 ;;
      Menu_Closed) LAST_ROW=4 MENU_UP=0 ;;
    esac
  done
}

# expect_no_log <why>: no event log line beyond those checked. Meaningful once
# the program has handled input that came later (expect_log of a later line).
expect_no_log() {
  local got
  got=$(log_lines | tail -n +"$(( LOG_SEEN + 1 ))")
  [[ -z $got ]] || fail "$1: unexpected event log lines [${got//$'\n'/|}]"
}

# next_press [seconds]: waits for the next press the probe echoes; sets PRESS_X,
# PRESS_Y (in the window), PRESS_W, PRESS_H, PRESS_ML, PRESS_MT, PRESS_MR,
# PRESS_MB (the window's frame margins, Qt's own decoration on Wayland),
# PRESS_DPR (the window's device pixel ratio) and PRESS_TITLE. Fails (returns 1) at the deadline.
next_press() {
  wait_until "${1:-$WT_TIMEOUT}" _wt_count_at_least press_lines $(( PRESS_SEEN + 1 )) || return 1
  PRESS_SEEN=$(( PRESS_SEEN + 1 ))
  # shellcheck disable=SC2034  # for the tests
  read -r PRESS_X PRESS_Y PRESS_W PRESS_H PRESS_ML PRESS_MT PRESS_MR PRESS_MB PRESS_DPR PRESS_TITLE < <(press_lines | sed -n "${PRESS_SEEN}p")
}

# ---- Finding the windows -----------------------------------------------------------

# find_form: finds Form1 on the screen with middle presses, once it is shown:
# sets FORM_X, FORM_Y (the screen pixel of its window's top-left client pixel,
# the menu bar's), FORM_W, FORM_H and FORM_ML, FORM_MT, FORM_MB (its frame's
# left, top and bottom margins) and FORM_DPR (its device pixel ratio). A
# press that the probe reports late could be taken for a later point's, so the
# point found is pressed once more and must give the same window point; when
# that press reaches no window, the report was an earlier point's, and the
# search goes on.
find_form() {
  local deadline=$(( $(_wt_now_us) + WT_TIMEOUT * 1000000 )) x y
  while [[ $(_wt_now_us) -lt $deadline ]]; do
    for y in 60 160 260 360 460 560 660 760 860; do
      for x in 60 260 460 660 860 1060; do
        wl to "$x" "$y"
        wl click 2
        next_press 0.3 || continue
        [[ $PRESS_TITLE == "$DEMO_TITLE" ]] || continue
        local lx=$PRESS_X ly=$PRESS_Y
        wl click 2
        if ! next_press 3; then
          PRESS_SEEN=$(press_lines | wc -l)
          continue
        fi
        if [[ $PRESS_X == "$lx" && $PRESS_Y == "$ly" && $PRESS_TITLE == "$DEMO_TITLE" ]]; then
          # shellcheck disable=SC2034  # for the tests
          FORM_X=$(( x - lx )) FORM_Y=$(( y - ly )) FORM_W=$PRESS_W FORM_H=$PRESS_H FORM_ML=$PRESS_ML FORM_MT=$PRESS_MT FORM_MB=$PRESS_MB FORM_DPR=$PRESS_DPR
          return 0
        fi
        # A late report: the presses so far are all seen now; start again.
        PRESS_SEEN=$(press_lines | wc -l)
      done
    done
  done
  fail "found no window titled '$DEMO_TITLE' with middle presses over the screen"
}

# form_point <x> <y>: the screen pixel of Form1's client pixel (x, y), below
# its menu bar as on X11.
form_point() { echo "$(( FORM_X + $1 )) $(( FORM_Y + FORM_H - DEMO_CLIENT_H + $2 ))"; }

# form_under <x> <y>: moves the pointer to Form1's client pixel (x, y) and waits until the
# compositor shows Form1 there: a middle press (which the demo ignores) reaches Form1 at that
# pixel. A menu the program has taken down stays on the screen until the program's requests reach
# the compositor, a moment later on a loaded machine, and a press there until then goes to the
# menu's hidden window and is lost. Now and then the compositor places Form1 again after its
# first show, after the test found it: a press that reaches Form1 at another pixel gives Form1's
# new place, and three in a row that reach no window at all (a hidden menu's surface goes well
# within that) make the test look for Form1 again. The press is then made again at the new place.
form_under() {
  local px py misses=0 deadline=$(( $(_wt_now_us) + WT_TIMEOUT * 1000000 ))
  while :; do
    read -r px py < <(form_point "$1" "$2")
    # Only this press's line counts: the presses since the last look are past.
    PRESS_SEEN=$(press_lines | wc -l)
    wl to "$px" "$py"
    wl click 2
    if next_press 1; then
      misses=0
      if [[ $PRESS_TITLE == "$DEMO_TITLE" ]]; then
        [[ $PRESS_X == $(( px - FORM_X )) && $PRESS_Y == $(( py - FORM_Y )) ]] && return 0
        FORM_X=$(( px - PRESS_X )) FORM_Y=$(( py - PRESS_Y ))
      fi
    elif (( ++misses >= 3 )); then
      find_form
      misses=0 deadline=$(( $(_wt_now_us) + WT_TIMEOUT * 1000000 ))
    fi
    [[ $(_wt_now_us) -lt $deadline ]] ||
      fail "a middle press on Form1's client pixel $1,$2 never reached Form1 there"
  done
}

# pointer_on_form <x> <y>
pointer_on_form() {
  # shellcheck disable=SC2046  # "x y"
  wl to $(form_point "$1" "$2")
}

# menu_point <x> <y>: the screen pixel of the menu's client pixel (x, y), for the
# menu whose corner is at MENU_X, MENU_Y.
menu_point() { echo "$(( MENU_X + MENU_INSET + $1 )) $(( MENU_Y + MENU_INSET + $2 ))"; }


# pointer_on_row <row> [part]
pointer_on_row() {
  local x y
  read -r x y < <(row_spot "$1" "${2:-caption}")
  # shellcheck disable=SC2046  # "x y"
  wl to $(menu_point "$x" "$y")
}

# menu_up_at <x> <y> <what> [row]: the menu was asked for with its corner at the
# screen pixel (x, y), after <what>; waits until it is up there, by entering a
# row until the probe logs the entry (a move that reaches the screen before the
# menu does meets no row), and sets MENU_X, MENU_Y. The row entered is neither
# row 0, the last one entered (which would log nothing) nor [row].
menu_up_at() {
  MENU_X=$1 MENU_Y=$2
  local row r deadline=$(( $(_wt_now_us) + WT_TIMEOUT * 1000000 ))
  for r in 1 2 3; do
    [[ $r != "$LAST_ROW" && $r != "${4:-}" ]] && { row=$r; break; }
  done
  while :; do
    pointer_on_row "$row"
    _wt_count_at_least log_lines $(( LOG_SEEN + 1 )) && break
    [[ $(_wt_now_us) -lt $deadline ]] || fail "$3: no menu row $row under the pointer at the menu's place $1,$2"
    sleep 0.05
  done
  WT_CONTEXT="$3" expect_log "MouseMove on $row"
  MENU_UP=1
}

# The menu's hides so far: the probe's "HIDE: " lines for the window without a
# title.
menu_hides() { grep -cx 'HIDE: ' "$WT_DIR/demo.log" || true; }
_wt_hides_above() { [[ $(menu_hides) -gt $1 ]]; }

# The menu's exposes so far: the probe's "EXPOSE: " lines for the window without a title. The
# compositor exposes a popup once it has taken in the popup's requests, its grab included.
menu_exposes() { grep -cx 'EXPOSE: ' "$WT_DIR/demo.log" || true; }
_wt_exposes_above() { [[ $(menu_exposes) -gt $1 ]]; }

# press_hides_menu <what> <x> <y>: a left press and release at the screen pixel
# (x, y), outside the menu, and waits until the menu has hidden.
press_hides_menu() {
  local before
  before=$(menu_hides)
  wl to "$2" "$3"
  wl click 1
  wait_until "$WT_TIMEOUT" _wt_hides_above "$before" || fail "$1: the menu did not hide"
  MENU_UP=0
}

# menu_down: takes a menu that may be up down with a press on the bare desktop,
# which closes it quietly (a press on Form1 would close it too, and do nothing
# more, as on X11).
menu_down() {
  [[ ${MENU_UP:-0} == 1 ]] || return 0
  press_hides_menu "a press on the desktop" 1250 1000
}

# corner_check <what>: the menu is up at MENU_X, MENU_Y to the pixel. Its client
# area starts 3 px in (the frame), and the icon of row 0 at client pixel (1, 1):
# window pixel (4, 4) is on row 0, and (3, 4), (4, 3) and (3, 3) are on no row.
# Moving over those three and then onto another row must log that row's entry,
# and then row 0's from (4, 4): a menu one pixel up or left of its place would
# log row 0 from one of the three, one pixel down or right none from (4, 4).
corner_check() {
  local spot dx dy r row
  for spot in "3 4" "4 3" "3 3"; do
    read -r dx dy <<<"$spot"
    wl to $(( MENU_X + dx )) $(( MENU_Y + dy ))
  done
  for r in 1 2 3; do
    [[ $r != "$LAST_ROW" ]] && { row=$r; break; }
  done
  pointer_on_row "$row"
  WT_CONTEXT="$1: after moving over the pixels beside the menu's corner" expect_log "MouseMove on $row"
  wl to $(( MENU_X + 4 )) $(( MENU_Y + 4 ))
  WT_CONTEXT="$1: one pixel inside the menu's corner" expect_log "MouseMove on 0"
}

key_lines() { sed -n 's/^KEY: //p' "$WT_DIR/demo.log"; }

# menu_has_keyboard <what>: the menu is up and has the keyboard, without a row
# entered: a Shift tap (which changes nothing) reaches the menu's window.
menu_has_keyboard() {
  local deadline=$(( $(_wt_now_us) + WT_TIMEOUT * 1000000 )) n
  while :; do
    wl key 42
    if wait_until 1 _wt_count_at_least key_lines $(( KEY_SEEN + 1 )); then
      n=$(key_lines | wc -l)
      # The menu's window has no title; Form1's has.
      if key_lines | tail -n +"$(( KEY_SEEN + 1 ))" | grep -qx '16777248 '; then
        KEY_SEEN=$n
        return 0
      fi
      KEY_SEEN=$n
    fi
    [[ $(_wt_now_us) -lt $deadline ]] || fail "$1: the menu never had the keyboard"
  done
}

# ---- The session -------------------------------------------------------------------

# WT_KEEP_LOG=<file> keeps the program's whole output there.
_wt_cleanup() {
  stop_probe
  [[ -n ${WT_KEEP_LOG:-} && -n $WT_DIR && -f $WT_DIR/demo.log ]] && cp "$WT_DIR/demo.log" "$WT_KEEP_LOG"
  waylandsession_stop
  [[ -n $WT_DIR ]] && rm -rf "$WT_DIR"
  WT_DIR=""
}

WL_COMPOSITOR=${WL_COMPOSITOR:-mutter}
# shellcheck source=scripts/waylandsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/waylandsession.sh"
WT_DIR=$(mktemp -d "${TMPDIR:-/tmp}/waylandtest.XXXXXX")
chmod 755 "$WT_DIR"
trap _wt_cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# The X display, if the caller has one, is not this test's.
unset DISPLAY
# Under the sanitizers: what Qt's wayland platform keeps to the end is not a leak of ours. The
# suppressions need whole stacks: one such allocation is made by a library Qt has unloaded by then,
# and only the frames below it tell whose it is.
if [[ -n ${ASAN_OPTIONS:-} ]]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
  _wt_supp=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp
  export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$_wt_supp"
fi
if ! waylandsession_start "$WL_COMPOSITOR" 2>"$WT_DIR/why"; then
  skip "$WL_COMPOSITOR could not start: $(tr '\n' ' ' <"$WT_DIR/why" | cut -c1-300)"
fi
# WT_SCALE=<scale>: the monitor at that scale before the program starts; a scale the
# compositor does not offer skips the test, saying which it offers.
if [[ -n ${WT_SCALE:-} ]] && ! wlsession_input "scale $WT_SCALE" 2>"$WT_DIR/why"; then
  skip "no scale $WT_SCALE: $(tr '\n' ' ' <"$WT_DIR/why" | cut -c1-300)"
fi
