#!/usr/bin/env bash
# A program with a menu quits on native Wayland while Qt's Wayland event thread is slow to wake
# (held, as a loaded machine holds it now and then, just as the main thread has prepared its
# next read and woken it): it must still end, with status 0, once the thread runs again. Before
# the menu settled the connection at exit, such a program hung in QApplication's destructor
# (the demo's Exit and the example's Quit, a few runs in 20 on two busy cores).
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/wayland/lib.sh
source "$here/lib.sh"

program=${4:?usage: test_exit_starved.sh <demo> <probe> <example> <picpopup-exit-starved>}

_held() { grep -qx HELD "$WT_DIR/demo.log"; }

start_probe "$program"
if ! wait_until "$WT_TIMEOUT" _held; then
  status=$(wait_exit 1) || fail "the program never held Qt's Wayland event thread"
  [[ $status != 77 ]] || skip "this Qt's Wayland platform has no event thread to hold"
  fail "the program could not hold Qt's Wayland event thread (status $status)"
fi
status=$(wait_exit "$WT_TIMEOUT") ||
  fail "the program still runs $WT_TIMEOUT s after it quit with Qt's Wayland event thread held for 1.5 s"
[[ $status -eq 0 ]] || fail "the program ended with status $status"
pass "a program quitting while Qt's Wayland event thread is slow to wake ends with status 0"
