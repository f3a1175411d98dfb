#!/usr/bin/env bash
# shellcheck shell=bash
# Source this file to get a private native Wayland session: a headless
# compositor, and real input injected through it, for the Wayland tests.
#
#   source scripts/waylandsession.sh
#   waylandsession_start [mutter|sway]  # exports WAYLAND_DISPLAY, WLSESSION_*
#   wlsession_run CMD...            # runs CMD in the session, as its user
#   "${WLSESSION_RUN[@]}" CMD &      # the same in the background; $! is CMD's pid
#   wlsession_input 'to 100 200'    # one input command (scripts/wayland_input.py)
#   waylandsession_stop
#
# mutter      mutter --headless --no-x11 with one 1280x1024 virtual monitor,
#             inside its own D-Bus session; its remote-desktop interface
#             injects pointer motion, buttons and keys (scripts/wayland_input.py,
#             one long-lived client: a session lives as long as the D-Bus
#             connection that made it).
# sway        sway headless (wlroots, the pixman renderer), one output, no
#             input devices: no input is injected there; grim takes its
#             screenshots and swaymsg (WLSESSION_SWAYSOCK) reads where its
#             windows are.
#
# A compositor will not run as root (sway refuses to, mutter's D-Bus session
# only lets its own user in), so as root this runs the compositor, the input
# client and every wlsession_run program as the user picpopup-wl, which it
# creates (useradd) when it is missing; as another user, as that user. The
# programs must be readable by it. WLSESSION_SCREEN sets the monitor's size
# (default 1280x1024). waylandsession_start fails with the reason when the
# compositor cannot start; installing a trap that calls waylandsession_stop is
# left to the caller.

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  echo "usage: source scripts/waylandsession.sh; waylandsession_start [mutter]" >&2
  exit 2
fi

WLSESSION_USER_NAME=${WLSESSION_USER_NAME:-picpopup-wl}
WLSESSION_PID=${WLSESSION_PID:-}
WLSESSION_BUS_PID=${WLSESSION_BUS_PID:-}
WLSESSION_DAEMON_PID=${WLSESSION_DAEMON_PID:-}
WLSESSION_INPUT_PID=${WLSESSION_INPUT_PID:-}
WLSESSION_DIR=${WLSESSION_DIR:-}

_wlsession_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

_wlsession_now_us() { local t=${EPOCHREALTIME}; echo "${t//[^0-9]/}"; }
_wlsession_alive() { [[ -n $1 ]] && kill -0 "$1" 2>/dev/null; }

# _wlsession_poll <pid> <seconds> <check...>: the check every 50 ms while the
# process lives, until it succeeds (0) or the time is up (1).
_wlsession_poll() {
  local pid=$1 deadline=$(( $(_wlsession_now_us) + $2 * 1000000 ))
  shift 2
  while _wlsession_alive "$pid" && [[ $(_wlsession_now_us) -lt $deadline ]]; do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

# Stops one process we started: TERM, then KILL if it lingers.
_wlsession_kill() {
  local pid=$1 deadline
  _wlsession_alive "$pid" || { wait "$pid" 2>/dev/null || true; return 0; }
  kill -TERM "$pid" 2>/dev/null || true
  deadline=$(( $(_wlsession_now_us) + 10000000 ))
  while _wlsession_alive "$pid" && [[ $(_wlsession_now_us) -lt $deadline ]]; do
    [[ $(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null) == Z ]] && break
    sleep 0.05
  done
  if _wlsession_alive "$pid" && [[ $(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null) != Z ]]; then
    kill -KILL "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
}

_wlsession_fail() {
  echo "waylandsession: $1" >&2
  [[ -n $WLSESSION_DIR && -s $WLSESSION_DIR/compositor.log ]] &&
    { echo "--- compositor log" >&2; tail -n 15 "$WLSESSION_DIR/compositor.log" >&2; }
  waylandsession_stop
  return 1
}

# The user the session runs as: ourselves unless we are root.
_wlsession_user() {
  if [[ $(id -u) -ne 0 ]]; then
    id -un
    return 0
  fi
  if ! id "$WLSESSION_USER_NAME" >/dev/null 2>&1; then
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin \
      --comment "PicPopup Wayland tests" "$WLSESSION_USER_NAME" >/dev/null 2>&1 ||
      id "$WLSESSION_USER_NAME" >/dev/null 2>&1 || return 1
  fi
  echo "$WLSESSION_USER_NAME"
}

# The command prefix that runs a program as the session's user, with the
# session's environment only: WLSESSION_AS=(... ) for any program, and
# WLSESSION_RUN for a Qt program on the session's display (off D-Bus). Each execs, so the
# pid of "${WLSESSION_RUN[@]}" prog & is the program's own.
_wlsession_prefix() {
  local env=(env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$WLSESSION_DIR/runtime"
             XDG_RUNTIME_DIR="$WLSESSION_DIR/runtime" LANG=C.UTF-8)
  [[ -n ${WLSESSION_BUS:-} ]] && env+=(DBUS_SESSION_BUS_ADDRESS="$WLSESSION_BUS")
  # What the caller passes on: sanitizer options, a test run's mark.
  local var
  for var in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS PICPOPUP_TEST_RUN; do
    [[ -n ${!var:-} ]] && env+=("$var=${!var}")
  done
  WLSESSION_AS=()
  [[ $(id -u) -eq 0 ]] &&
    WLSESSION_AS=(setpriv --reuid="$WLSESSION_USER" --regid="$WLSESSION_USER" --init-groups --reset-env)
  WLSESSION_AS+=("${env[@]}")
  # A program on the display stays off the compositor's bus: there it would start an
  # accessibility bus of its own, which outlives the session.
  WLSESSION_RUN=("${WLSESSION_AS[@]}" QT_QPA_PLATFORM=wayland DBUS_SESSION_BUS_ADDRESS=disabled:
                 WAYLAND_DISPLAY="$WLSESSION_DIR/runtime/wayland-picpopup")
}

# wlsession_run <cmd...>: a program on the session's native Wayland display,
# as its user; returns its status.
wlsession_run() { "${WLSESSION_RUN[@]}" "$@"; }

_wlsession_socket_ready() { [[ -S $WLSESSION_DIR/runtime/wayland-picpopup ]]; }
# The compositor and the bus daemon, children of dbus-run-session:
# WLSESSION_PID and WLSESSION_DAEMON_PID, once both run.
_wlsession_children() {
  local pid daemon
  pid=$(pgrep -P "$WLSESSION_BUS_PID" -x "$1" 2>/dev/null | head -n 1)
  daemon=$(pgrep -P "$WLSESSION_BUS_PID" -x dbus-daemon 2>/dev/null | head -n 1)
  [[ -n $pid && -n $daemon ]] && WLSESSION_PID=$pid WLSESSION_DAEMON_PID=$daemon
}
# The bus session has ended (a zombie waiting for us counts as ended).
_wlsession_bus_gone() {
  [[ $(awk '{print $3}' "/proc/$WLSESSION_BUS_PID/stat" 2>/dev/null) == Z ]] || ! _wlsession_alive "$WLSESSION_BUS_PID"
}
_wlsession_bus_ready() {
  [[ -s $WLSESSION_DIR/runtime/bus ]] || return 1
  WLSESSION_BUS=$(<"$WLSESSION_DIR/runtime/bus")
}

_wlsession_start_mutter() {
  local size=${WLSESSION_SCREEN:-1280x1024}
  # The session bus first, so that the input client can join it; mutter as
  # its only child, which ends the session when it ends.
  _wlsession_prefix
  # mutter's settings come from a key file of the session's own (GLib's keyfile backend): its
  # experimental features (WLSESSION_MUTTER_FEATURES, e.g. scale-monitor-framebuffer, which
  # offers fractional scales), and no user's dconf database.
  local features="" feature conf=$WLSESSION_DIR/runtime/.config/glib-2.0/settings
  for feature in ${WLSESSION_MUTTER_FEATURES:-}; do features+="${features:+, }'$feature'"; done
  mkdir -p "$conf"
  printf '[org/gnome/mutter]\nexperimental-features=[%s]\n' "$features" >"$conf/keyfile"
  [[ $(id -u) -eq 0 ]] && chown -R "$WLSESSION_USER:" "$WLSESSION_DIR/runtime/.config"
  # shellcheck disable=SC2016  # expanded by that shell
  "${WLSESSION_AS[@]}" GSETTINGS_BACKEND=keyfile dbus-run-session -- sh -c \
    'echo "$DBUS_SESSION_BUS_ADDRESS" >"$XDG_RUNTIME_DIR/bus.tmp" && mv "$XDG_RUNTIME_DIR/bus.tmp" "$XDG_RUNTIME_DIR/bus" &&
     exec mutter --wayland --headless --no-x11 --virtual-monitor "$1" --wayland-display=wayland-picpopup' \
    mutter-session "$size" >"$WLSESSION_DIR/compositor.log" 2>&1 &
  WLSESSION_BUS_PID=$!
  WLSESSION_PID=$WLSESSION_BUS_PID
  _wlsession_poll "$WLSESSION_BUS_PID" 30 _wlsession_bus_ready ||
    { _wlsession_fail "mutter's D-Bus session did not start"; return 1; }
  _wlsession_poll "$WLSESSION_BUS_PID" 30 _wlsession_children mutter ||
    { _wlsession_fail "mutter did not start in its D-Bus session"; return 1; }
  _wlsession_prefix
  _wlsession_poll "$WLSESSION_PID" 30 _wlsession_socket_ready ||
    { _wlsession_fail "mutter made no Wayland socket within 30 s"; return 1; }
  # The input client: one coprocess, fed a line per command.
  coproc WLSESSION_INPUT { exec "${WLSESSION_AS[@]}" /usr/bin/python3 -u "$_wlsession_here/wayland_input.py" 2>&1; }
  local reply=""
  read -r -t 30 reply <&"${WLSESSION_INPUT[0]}" || true
  if [[ $reply != ready ]]; then
    _wlsession_fail "mutter's remote-desktop input did not start: ${reply:-no answer in 30 s}"
    return 1
  fi
}

# sway: headless wlroots (no GPU: the pixman renderer), one output, no input devices at all (a
# headless seat has none, and no client gets a press there). Windows get no border, so that a
# window's content is where sway's tree puts it; WLSESSION_SWAY_SCALE sets the output's scale
# (default 1). WLSESSION_SWAYSOCK is its IPC socket, for swaymsg.
_wlsession_start_sway() {
  local size=${WLSESSION_SCREEN:-1280x1024}
  printf 'output * resolution %s position 0 0 scale %s bg #204060 solid_color\ndefault_border none\ndefault_floating_border none\n' \
    "$size" "${WLSESSION_SWAY_SCALE:-1}" >"$WLSESSION_DIR/sway.config"
  chmod 644 "$WLSESSION_DIR/sway.config"
  _wlsession_prefix
  "${WLSESSION_AS[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS=1 \
    sway -c "$WLSESSION_DIR/sway.config" >"$WLSESSION_DIR/compositor.log" 2>&1 &
  WLSESSION_PID=$!
  _wlsession_poll "$WLSESSION_PID" 30 _wlsession_sway_ready ||
    { _wlsession_fail "sway made no Wayland and IPC socket within 30 s"; return 1; }
  # The name every program here connects to.
  ln -s "$_wlsession_sway_socket" "$WLSESSION_DIR/runtime/wayland-picpopup"
  export WLSESSION_SWAYSOCK
}

# sway names its sockets itself (wayland-1, sway-ipc.<uid>.<pid>.sock).
_wlsession_sway_ready() {
  local f
  _wlsession_sway_socket="" WLSESSION_SWAYSOCK=""
  for f in "$WLSESSION_DIR"/runtime/wayland-[0-9]*; do
    [[ -S $f ]] && { _wlsession_sway_socket=${f##*/}; break; }
  done
  for f in "$WLSESSION_DIR"/runtime/sway-ipc.*.sock; do
    [[ -S $f ]] && { WLSESSION_SWAYSOCK=$f; break; }
  done
  [[ -n $_wlsession_sway_socket && -n $WLSESSION_SWAYSOCK ]]
}

waylandsession_start() {
  local desktop=${1:-mutter} cmd needed=(setpriv dbus-run-session)
  if _wlsession_alive "$WLSESSION_PID" && [[ $desktop == "${WLSESSION_DESKTOP:-}" ]]; then
    return 0
  fi
  waylandsession_stop
  case $desktop in
    mutter) needed+=(mutter) ;;
    sway) needed=(setpriv sway swaymsg grim) ;;
    *) echo "waylandsession: unknown compositor '$desktop' (one of: mutter, sway)" >&2; return 1 ;;
  esac
  for cmd in "${needed[@]}"; do
    command -v "$cmd" >/dev/null 2>&1 ||
      { echo "waylandsession: $cmd not found; run scripts/deps.sh test" >&2; return 1; }
  done
  [[ $desktop != mutter ]] || /usr/bin/python3 -c 'import gi; gi.require_version("Gio", "2.0")' 2>/dev/null ||
    { echo "waylandsession: python3-gi not found; run scripts/deps.sh test" >&2; return 1; }
  WLSESSION_USER=$(_wlsession_user) ||
    { echo "waylandsession: cannot create the user $WLSESSION_USER_NAME to run the compositor as" >&2; return 1; }
  WLSESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/waylandsession.XXXXXX")
  chmod 755 "$WLSESSION_DIR"
  mkdir -m 700 "$WLSESSION_DIR/runtime"
  [[ $(id -u) -eq 0 ]] && chown "$WLSESSION_USER:" "$WLSESSION_DIR/runtime"
  WLSESSION_BUS=""
  "_wlsession_start_$desktop" || return 1
  export WLSESSION_DESKTOP=$desktop WLSESSION_USER WLSESSION_DIR WLSESSION_BUS
  export WAYLAND_DISPLAY=$WLSESSION_DIR/runtime/wayland-picpopup
}

# wlsession_input <command>: one command to the input client; fails with its
# answer unless that is "ok". The compositor has the input when this returns.
wlsession_input() {
  local reply=""
  [[ -n ${WLSESSION_INPUT[1]:-} ]] || { echo "waylandsession: no input client" >&2; return 1; }
  echo "$*" >&"${WLSESSION_INPUT[1]}" || return 1
  read -r -t 10 reply <&"${WLSESSION_INPUT[0]}" || true
  [[ $reply == ok ]] || { echo "waylandsession: input '$*': ${reply:-no answer in 10 s}" >&2; return 1; }
}

waylandsession_stop() {
  if [[ -n ${WLSESSION_INPUT[1]:-} ]]; then
    { echo quit >&"${WLSESSION_INPUT[1]}"; } 2>/dev/null || true
  fi
  if [[ -n $WLSESSION_INPUT_PID ]]; then
    _wlsession_kill "$WLSESSION_INPUT_PID"
    WLSESSION_INPUT_PID=""
  fi
  # The compositor first: its bus session ends with it.
  if [[ -n $WLSESSION_PID ]]; then
    _wlsession_kill "$WLSESSION_PID"
    WLSESSION_PID=""
  fi
  # dbus-run-session stops and reaps its bus daemon once the compositor has ended; only one
  # that lingers is stopped here (killed first, dbus-run-session would leave it behind).
  if [[ -n $WLSESSION_BUS_PID ]]; then
    _wlsession_poll "$WLSESSION_BUS_PID" 5 _wlsession_bus_gone || true
  fi
  if [[ -n $WLSESSION_DAEMON_PID ]]; then
    _wlsession_kill "$WLSESSION_DAEMON_PID"
    WLSESSION_DAEMON_PID=""
  fi
  if [[ -n $WLSESSION_BUS_PID ]]; then
    _wlsession_kill "$WLSESSION_BUS_PID"
    WLSESSION_BUS_PID=""
  fi
  if [[ -n $WLSESSION_DIR ]]; then
    rm -rf "$WLSESSION_DIR"
    WLSESSION_DIR=""
  fi
  unset WLSESSION_DESKTOP WLSESSION_BUS WLSESSION_SWAYSOCK WAYLAND_DISPLAY
  return 0
}
