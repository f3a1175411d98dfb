#!/usr/bin/env bash
# shellcheck shell=bash
# Source this file to get a private X session: a virtual X server with a real
# window manager on it, which the window tests and the headless demo run need.
#
#   source scripts/xsession.sh
#   xsession_start [desktop]  # exports DISPLAY=:N and XSESSION_DESKTOP
#   ...
#   xsession_stop             # kills the window manager and the server
#
# The desktop is one of
#   openbox   Xvfb + openbox (the default)
#   metacity  Xvfb + metacity, inside its own D-Bus session
#   xfwm4     Xvfb + xfwm4 --compositor=off --sm-client-disable, inside its
#             own D-Bus session so that its settings daemon xfconfd starts
#             (without it xfwm4 has no Alt+Tab and refuses activation requests)
#   weston    Weston's headless compositor with XWayland; Weston's own X
#             window manager manages the X windows
# xsession_desktops lists them. XSESSION_SCREEN sets an Xvfb screen's size and
# depth (default 1280x1024x24). Both functions may be called again
# harmlessly. Installing a trap that calls xsession_stop is left to the
# caller, who knows its own exit paths.

# Run rather than sourced, it could only start a session that ends with it.
if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  echo "usage: source scripts/xsession.sh; xsession_start [$(sed -n 's/^xsession_desktops() { echo \(.*\); }$/\1/p' "$0" | tr ' ' '|')]" >&2
  exit 2
fi

XSESSION_XVFB_PID=${XSESSION_XVFB_PID:-}
XSESSION_WM_PID=${XSESSION_WM_PID:-}
XSESSION_BUS_PID=${XSESSION_BUS_PID:-}
XSESSION_DIR=${XSESSION_DIR:-}
XSESSION_OLD_DISPLAY_SET=${XSESSION_OLD_DISPLAY_SET:-}
XSESSION_OLD_DISPLAY=${XSESSION_OLD_DISPLAY:-}

# Microseconds since the epoch, whatever the locale's decimal point.
_xsession_now_us() { local t=${EPOCHREALTIME}; echo "${t//[^0-9]/}"; }

_xsession_alive() { [[ -n $1 ]] && kill -0 "$1" 2>/dev/null; }

# Stops one process we started: TERM, then KILL if it lingers, and reaps it.
_xsession_kill() {
  local pid=$1 deadline
  _xsession_alive "$pid" || { wait "$pid" 2>/dev/null || true; return 0; }
  kill -TERM "$pid" 2>/dev/null || true
  deadline=$(( $(_xsession_now_us) + 10000000 ))
  while _xsession_alive "$pid" && [[ $(_xsession_now_us) -lt $deadline ]]; do
    # A dead child stays a zombie until reaped; wait reaps it when we are its
    # parent, and kill -0 then fails.
    if [[ $(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null) == Z ]]; then
      break
    fi
    sleep 0.05
  done
  if _xsession_alive "$pid" && [[ $(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null) != Z ]]; then
    kill -KILL "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
}

_xsession_fail() {
  echo "xsession: $1" >&2
  local f
  for f in "$XSESSION_DIR"/*.log; do
    [[ -s $f ]] && { echo "--- $(basename "$f")" >&2; tail -n 15 "$f" >&2; }
  done
  xsession_stop
  return 1
}

# What is on the display and what the window manager said: for a failure that
# must explain itself (a window that never appeared, a manager that never got
# ready).
xsession_dump() {
  local display=${1:-${DISPLAY:-}}
  echo "--- windows on $display (xwininfo -root -tree):" >&2
  xwininfo -display "$display" -root -tree 2>&1 | head -n 80 >&2 || true
  if [[ -n ${XSESSION_WM_LOG:-} && -s $XSESSION_WM_LOG ]]; then
    echo "--- window manager log ($XSESSION_WM_LOG):" >&2
    tail -n 40 "$XSESSION_WM_LOG" >&2
  fi
}

# True once the root window has the property <name>.
_xsession_root_has() {
  xprop -display "$1" -root "$2" 2>/dev/null | grep -q '[=#]'
}

# Window id named by the root's _NET_SUPPORTING_WM_CHECK, empty if none.
_xsession_wm_check_window() {
  { xprop -display "$1" -root _NET_SUPPORTING_WM_CHECK 2>/dev/null || true; } |
    sed -n 's/.*window id # \(0x[0-9a-fA-F]*\).*/\1/p'
}

xsession_desktops() { echo openbox metacity xfwm4 weston; }

# _xsession_poll <pid> <seconds> <check...>: runs the check every 50 ms while
# the process lives, until it succeeds (0) or the time is up (1).
_xsession_poll() {
  local pid=$1 deadline=$(( $(_xsession_now_us) + $2 * 1000000 ))
  shift 2
  while _xsession_alive "$pid" && [[ $(_xsession_now_us) -lt $deadline ]]; do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

# What a check of _xsession_poll found: a display, the window manager's pid.
_xsession_found=""

# _xsession_wait_ready <seconds> <what> <check...>: polls the check while the
# window manager lives; on timeout shows the display and the log, and fails.
_xsession_wait_ready() {
  local secs=$1 what=$2
  shift 2
  _xsession_poll "$XSESSION_WM_PID" "$secs" "$@" && return 0
  _xsession_alive "$XSESSION_WM_PID" || { wait "$XSESSION_WM_PID" 2>/dev/null || true; XSESSION_WM_PID=""; }
  xsession_dump "${DISPLAY:-}"
  _xsession_fail "$XSESSION_DESKTOP was not ready on ${DISPLAY:-no display} within $secs s ($what)"
  return 1
}

# Ready signs. openbox names its check window before it accepts map requests,
# and a window mapped in that gap can stay unmapped for good; it sets the work
# area only once it manages the screen. metacity and xfwm4 also set the work
# area once they manage the screen (a fresh server has none). Weston's X window
# manager names its check window once it has set itself up on XWayland.
_xsession_wm_ready() {
  local wm_window
  wm_window=$(_xsession_wm_check_window "$DISPLAY")
  [[ -n $wm_window && $wm_window != 0x0 ]] || return 1
  [[ $XSESSION_DESKTOP == weston ]] || _xsession_root_has "$DISPLAY" _NET_WORKAREA
}

# The window manager's D-Bus child of a dbus-run-session started as pid $1.
_xsession_bus_child() {
  _xsession_found=$(pgrep -P "$1" -x "$2" 2>/dev/null | head -n 1)
  [[ -n $_xsession_found ]]
}

# Xvfb's display once it accepts connections.
_xsession_xvfb_display() {
  local n
  n=$(tr -dc '0-9' <"$XSESSION_DIR/display" 2>/dev/null || true)
  [[ -n $n ]] && xdpyinfo -display ":$n" >/dev/null 2>&1 && _xsession_found=:$n
}

# The X display Weston's log names, once it accepts connections.
_xsession_weston_display() {
  local display
  display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$XSESSION_WM_LOG" | tail -n 1)
  [[ -n $display ]] && xdpyinfo -display "$display" >/dev/null 2>&1 && _xsession_found=$display
}

# Xvfb picks a free display number itself (-displayfd) and writes it once it
# accepts connections: two sessions starting at once cannot take the same one.
_xsession_start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${XSESSION_SCREEN:-1280x1024x24}" -nolisten tcp \
    3>"$XSESSION_DIR/display" >"$XSESSION_DIR/xvfb.log" 2>&1 &
  XSESSION_XVFB_PID=$!
  if ! _xsession_poll "$XSESSION_XVFB_PID" 20 _xsession_xvfb_display; then
    _xsession_fail "Xvfb gave no display within 20 s"
    return 1
  fi
  export DISPLAY=$_xsession_found
}

# Weston picks the X display number itself and says which in its log; XWayland
# starts on the first X client.
_xsession_start_weston() {
  mkdir -m 700 "$XSESSION_DIR/runtime"
  XDG_RUNTIME_DIR=$XSESSION_DIR/runtime weston --backend=headless-backend.so --xwayland \
    --socket="picpopup-$$" --width=1280 --height=1024 --idle-time=0 \
    >"$XSESSION_DIR/weston.log" 2>&1 &
  XSESSION_WM_PID=$!
  XSESSION_XVFB_PID=$XSESSION_WM_PID
  export XSESSION_WM_LOG=$XSESSION_DIR/weston.log
  if ! _xsession_poll "$XSESSION_WM_PID" 20 _xsession_weston_display; then
    _xsession_fail "weston gave no X display within 20 s"
    return 1
  fi
  export DISPLAY=$_xsession_found
}

xsession_start() {
  local desktop=${1:-${XSESSION_DESKTOP:-openbox}}
  if _xsession_alive "$XSESSION_XVFB_PID" && _xsession_alive "$XSESSION_WM_PID" &&
     [[ $desktop == "${XSESSION_DESKTOP:-}" ]]; then
    return 0
  fi
  xsession_stop
  local cmd needed=(xdpyinfo xprop)
  case $desktop in
    openbox) needed+=(Xvfb openbox) ;;
    metacity) needed+=(Xvfb metacity dbus-run-session pgrep) ;;
    xfwm4) needed+=(Xvfb xfwm4 dbus-run-session pgrep) ;;
    weston) needed+=(weston Xwayland) ;;
    *) echo "xsession: unknown desktop '$desktop' (one of: $(xsession_desktops))" >&2; return 1 ;;
  esac
  for cmd in "${needed[@]}"; do
    command -v "$cmd" >/dev/null 2>&1 ||
      { echo "xsession: $cmd not found; run scripts/deps.sh test" >&2; return 1; }
  done
  export XSESSION_DESKTOP=$desktop
  XSESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/xsession.XXXXXX")

  if [[ -z $XSESSION_OLD_DISPLAY_SET ]]; then
    XSESSION_OLD_DISPLAY_SET=${DISPLAY+yes}
    XSESSION_OLD_DISPLAY=${DISPLAY:-}
    [[ -n $XSESSION_OLD_DISPLAY_SET ]] || XSESSION_OLD_DISPLAY_SET=no
  fi

  case $desktop in
    weston)
      _xsession_start_weston || return 1
      _xsession_wait_ready 20 "no _NET_SUPPORTING_WM_CHECK on the root window" _xsession_wm_ready
      return
      ;;
    *)
      _xsession_start_xvfb || return 1
      ;;
  esac

  case $desktop in
    openbox)
      # openbox's packaged configuration rather than the user's own, so that key
      # bindings such as Alt+F4 = Close are the same on every machine; with one
      # change: by default openbox centres a new window in the free screen area,
      # which on an empty screen would hide whether a program centres itself.
      # Without it, a window that does not place itself lands top left.
      local wm_args=() rc=/etc/xdg/openbox/rc.xml
      if [[ -r $rc ]]; then
        sed 's|<center>yes</center>|<center>no</center>|' "$rc" >"$XSESSION_DIR/rc.xml"
        grep -q '<center>no</center>' "$XSESSION_DIR/rc.xml" ||
          echo "xsession: warning: could not turn off openbox's centred placement" >&2
        wm_args=(--config-file "$XSESSION_DIR/rc.xml")
      fi
      openbox "${wm_args[@]}" >"$XSESSION_DIR/openbox.log" 2>&1 &
      XSESSION_WM_PID=$!
      export XSESSION_WM_LOG=$XSESSION_DIR/openbox.log
      ;;
    metacity | xfwm4)
      local args=()
      [[ $desktop == xfwm4 ]] && args=(--compositor=off --sm-client-disable)
      export XSESSION_WM_LOG=$XSESSION_DIR/$desktop.log
      dbus-run-session -- "$desktop" "${args[@]}" >"$XSESSION_WM_LOG" 2>&1 &
      XSESSION_BUS_PID=$!
      # The window manager is the session's child; stopping it ends the session.
      XSESSION_WM_PID=$XSESSION_BUS_PID
      _xsession_poll "$XSESSION_BUS_PID" 20 _xsession_bus_child "$XSESSION_BUS_PID" "$desktop" &&
        XSESSION_WM_PID=$_xsession_found
      ;;
  esac
  _xsession_wait_ready 20 "no _NET_SUPPORTING_WM_CHECK and _NET_WORKAREA on the root window" _xsession_wm_ready
}

xsession_stop() {
  if [[ -n $XSESSION_WM_PID ]]; then
    _xsession_kill "$XSESSION_WM_PID"
    XSESSION_WM_PID=""
  fi
  if [[ -n $XSESSION_BUS_PID ]]; then
    _xsession_kill "$XSESSION_BUS_PID"
    XSESSION_BUS_PID=""
  fi
  if [[ -n $XSESSION_XVFB_PID ]]; then
    _xsession_kill "$XSESSION_XVFB_PID"
    XSESSION_XVFB_PID=""
  fi
  unset XSESSION_WM_LOG XSESSION_DESKTOP
  if [[ -n $XSESSION_DIR ]]; then
    rm -rf "$XSESSION_DIR"
    XSESSION_DIR=""
  fi
  case $XSESSION_OLD_DISPLAY_SET in
    yes) export DISPLAY=$XSESSION_OLD_DISPLAY ;;
    no) unset DISPLAY ;;
  esac
  XSESSION_OLD_DISPLAY_SET=""
  XSESSION_OLD_DISPLAY=""
  return 0
}
