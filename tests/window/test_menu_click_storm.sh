#!/usr/bin/env bash
# 300 left clicks on row 1 as fast as the X server takes them: the first one
# clicks the row and hides the menu; the rest, queued behind it for the hidden
# window, raise nothing. One click never raises Click twice.
set -euo pipefail
# shellcheck source=tests/window/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
needs_pointer

probe=${2:?usage: test_menu_click_storm.sh <picpopup-demo> <picpopup-demo-probe>}

start_form "$probe"
show_menu_on_form 20 30
enter_row 1
xdotool click --repeat 300 --delay 0 1
WT_LOG_CONTEXT="300 fast left clicks on row 1"
expect_log "$DEMO_PID" "MouseDown on 1 button: 1 shift: 0" "MouseUp on 1 button: 1 shift: 0" "Click on 1"
wait_menu_hidden "$WT_LOG_CONTEXT"
# The X server handles requests in order: the menu shown again and a row
# entered come after every one of the clicks, so the next line of the log is
# that entry unless a click raised something more.
show_menu_on_form 20 30
WT_LOG_CONTEXT="300 fast left clicks on row 1, then the menu shown again and row 0 entered"
enter_row 0
unset WT_LOG_CONTEXT
pass "300 fast clicks on row 1 raise one MouseDown, MouseUp, Click sequence"
