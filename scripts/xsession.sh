# shellcheck shell=bash
# Source this file to get a private X session: a virtual X server with a real
# window manager on it, which the window tests and the headless demo run need.
#
#   source scripts/xsession.sh
#   xsession_start          # exports DISPLAY=:N
#   ...
#   xsession_stop           # kills the window manager and the server
#
# XSESSION_SCREEN sets the screen's size and depth (default 1280x1024x24).
# Both functions may be called again harmlessly. Installing a trap that calls
# xsession_stop is left to the caller, who knows its own exit paths.

XSESSION_XVFB_PID=${XSESSION_XVFB_PID:-}
XSESSION_WM_PID=${XSESSION_WM_PID:-}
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

xsession_start() {
  if _xsession_alive "$XSESSION_XVFB_PID" && _xsession_alive "$XSESSION_WM_PID"; then
    return 0
  fi
  xsession_stop
  local cmd
  for cmd in Xvfb xdpyinfo xprop openbox; do
    command -v "$cmd" >/dev/null 2>&1 ||
      { echo "xsession: $cmd not found; run scripts/deps.sh test" >&2; return 1; }
  done
  XSESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/xsession.XXXXXX")

  local n display="" deadline
  for (( n = 90; n < 200; n++ )); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    Xvfb ":$n" -screen 0 "${XSESSION_SCREEN:-1280x1024x24}" -nolisten tcp >"$XSESSION_DIR/xvfb.log" 2>&1 &
    XSESSION_XVFB_PID=$!
    deadline=$(( $(_xsession_now_us) + 20000000 ))
    while _xsession_alive "$XSESSION_XVFB_PID" && [[ $(_xsession_now_us) -lt $deadline ]]; do
      if xdpyinfo -display ":$n" >/dev/null 2>&1; then
        display=":$n"
        break
      fi
      sleep 0.05
    done
    [[ -n $display ]] && break
    if _xsession_alive "$XSESSION_XVFB_PID"; then
      _xsession_fail "Xvfb :$n did not answer within 20 s"
      return 1
    fi
    # It exited: most likely another session took :$n between our check and
    # its start. Try the next number.
    wait "$XSESSION_XVFB_PID" 2>/dev/null || true
    XSESSION_XVFB_PID=""
  done
  [[ -n $display ]] || { _xsession_fail "no free X display number in :90-:199"; return 1; }

  if [[ -z $XSESSION_OLD_DISPLAY_SET ]]; then
    XSESSION_OLD_DISPLAY_SET=${DISPLAY+yes}
    XSESSION_OLD_DISPLAY=${DISPLAY:-}
    [[ -n $XSESSION_OLD_DISPLAY_SET ]] || XSESSION_OLD_DISPLAY_SET=no
  fi
  export DISPLAY=$display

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
  # openbox names its check window before it accepts map requests, and a
  # window mapped in that gap can stay unmapped for good. It sets the work
  # area only once it manages the screen: that is the sign it is ready.
  local ready=""
  deadline=$(( $(_xsession_now_us) + 20000000 ))
  while _xsession_alive "$XSESSION_WM_PID" && [[ $(_xsession_now_us) -lt $deadline ]]; do
    local wm_window
    wm_window=$(_xsession_wm_check_window "$display")
    if [[ -n $wm_window && $wm_window != 0x0 ]] && _xsession_root_has "$display" _NET_WORKAREA; then
      ready=yes
      break
    fi
    sleep 0.05
  done
  if [[ -z $ready ]]; then
    _xsession_alive "$XSESSION_WM_PID" || { wait "$XSESSION_WM_PID" 2>/dev/null || true; XSESSION_WM_PID=""; }
    xsession_dump "$display"
    _xsession_fail "openbox was not ready on $display within 20 s (no _NET_SUPPORTING_WM_CHECK and _NET_WORKAREA on the root window)"
    return 1
  fi
  return 0
}

xsession_stop() {
  if [[ -n $XSESSION_WM_PID ]]; then
    _xsession_kill "$XSESSION_WM_PID"
    XSESSION_WM_PID=""
  fi
  if [[ -n $XSESSION_XVFB_PID ]]; then
    _xsession_kill "$XSESSION_XVFB_PID"
    XSESSION_XVFB_PID=""
  fi
  unset XSESSION_WM_LOG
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
