#!/usr/bin/env bash
# The keyboard in the shown menu, with real keys: once the pointer has entered a
# row the menu has the focus, and Up, Down, Home and End move the highlight
# (raising no MouseMove), Return and Space click the highlighted row, Escape
# closes the menu with Menu_Closed. Uses the probe, whose stdout carries the log.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/window/lib.sh
source "$here/lib.sh"
needs_pointer
# shellcheck source=tests/window/menu_focus.sh
source "$here/menu_focus.sh"

probe=${2:?usage: test_menu_keys.sh <picpopup-demo> <picpopup-demo-probe>}

# Each case: the row the pointer enters, the keys typed (xdotool names), the
# lines the event log must go on with, and whether the menu is shown after.
#   entered | keys | lines | shown
cases=(
  "0|Down Down Return|Click on 2|hidden"
  "1|Escape|Menu_Closed|hidden"
  "3|End Up Up Home Down space|Click on 1|hidden"
  "2|Down Down Up|-|shown"
  "0|Up Return|Click on 4|exit"
)

start_form "$probe"
for c in "${cases[@]}"; do
  IFS='|' read -r row keys lines after <<<"$c"
  what="row $row entered, then keys $keys"
  [[ -n ${MENU_WIN:-} ]] && window_mapped "$MENU_WIN" || show_menu_on_form 20 30
  # The row entered first must differ from the one highlighted last.
  if [[ ${last_row:-} == "$row" ]]; then
    other=$(( row == 0 ? 1 : 0 ))
    enter_row "$other"
  fi
  enter_row "$row"
  wait_menu_focused "$what"
  # shellcheck disable=SC2086  # one key name per word
  xdotool key --delay 30 $keys
  if [[ $lines != - ]]; then
    WT_LOG_CONTEXT=$what expect_log "$DEMO_PID" "$lines"
  fi
  case $after in
    hidden) wait_menu_hidden "$what" ;;
    shown)
      # Nothing logged: the next entry proves the keys raised no MouseMove.
      enter_row 0
      expect_no_log "$DEMO_PID" "$what"
      window_mapped "$MENU_WIN" || fail "$what: the menu was hidden"
      last_row=0
      pass "$what"
      continue
      ;;
    exit)
      # Exit's key ends the program.
      status=$(wait_exit "$DEMO_PID" 20) || fail "$what: the demo did not end"
      [[ $status -eq 0 ]] || fail "$what: the demo ended with status $status"
      ;;
  esac
  last_row=""
  pass "$what"
done
