#!/usr/bin/env bash
# A menu inside a modal dialog of a Qt program (picpopup-modal-probe, built next
# to the probe): shown from an application-modal dialog (exec()) and from a
# window-modal one, the menu gets the hover, the highlight, the focus and the
# click of real input; and a menu of the main window, shown while the
# application-modal dialog blocks that window, gets them too, as Qt's own
# popups do.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/window/lib.sh
source "$here/lib.sh"
needs_pointer
use_default_palette

probe=${2:?usage: test_menu_modal.sh <picpopup-demo> <picpopup-demo-probe>}
modal=$(dirname "$probe")/picpopup-modal-probe
[[ -x $modal ]] || fail "no $modal"

ROW_H=19   # rows without icons, 285 twips each

# hover_row <menu> <row>: moves onto the row's caption and expects its entry.
hover_row() {
  pointer_on_menu 40 $(( $2 * ROW_H + 10 ))
  expect_log "$DEMO_PID" "$1 MouseMove on $2"
}

# _highlighted <row>: the row's strip and the end of its caption label, right
# of the text, show the highlight colour.
_highlighted() {
  grab_menu || return 1
  want_menu_pixels "$PAL_HIGHLIGHT" $(( MENU_W - 2 * MENU_INSET - 3 )) $(( $1 * ROW_H + 1 )) 5 0 4 "row $1's background"
}

# use_menu <menu>: hovers two rows (checking highlight and focus) and clicks
# the second; the menu hides and reports the click.
use_menu() {
  hover_row "$1" 1
  wait_screen "$1 menu, row 1 hovered" _highlighted 1
  wait_until "$WT_TIMEOUT" _wt_has_focus "$MENU_WIN" ||
    fail "$1 menu: the hover did not give it the X focus (focus on $(focus_window))"
  hover_row "$1" 2
  wait_screen "$1 menu, row 2 hovered" _highlighted 2
  xdotool click 1
  expect_log "$DEMO_PID" "$1 Click on 2"
  wait_menu_hidden "a click on row 2 of the $1 menu"
}

for modality in application window; do
  start_demo "$modal" "$modality"
  FORM_WIN=$(wait_for_window_by_name "modal test dialog") || fail "no dialog"
  wait_until "$WT_TIMEOUT" frame_extents "$FORM_WIN" || fail "the dialog was never framed"
  activate_window "$FORM_WIN" || fail "could not activate the dialog"
  read -r dx dy _ _ < <(window_geometry "$FORM_WIN")

  xdotool mousemove $(( dx + 40 )) $(( dy + 30 )) click 3
  wait_menu_at $(( dx + 40 )) $(( dy + 30 )) "$modality-modal dialog: right press"
  use_menu dialog
  pass "$modality-modal dialog: its menu gets hover, highlight, focus and click"

  if [[ $modality == application ]]; then
    # The main window's menu, shown while the dialog blocks the main window.
    activate_window "$FORM_WIN" || fail "could not activate the dialog again"
    xdotool mousemove $(( dx + 60 )) $(( dy + 40 )) key o
    wait_menu_at $(( dx + 60 )) $(( dy + 40 )) "key o in the dialog"
    use_menu owner
    pass "the main window's menu, shown while the dialog blocks it, gets hover, highlight, focus and click"
  fi

  activate_window "$FORM_WIN" || fail "could not activate the dialog to close it"
  xdotool key Escape
  expect_log "$DEMO_PID" "dialog closed"
  status=$(wait_exit "$DEMO_PID" "$WT_TIMEOUT") || fail "the program did not end"
  [[ $status == 0 ]] || fail "the program ended with status $status"
  WT_LOG_SEEN=()
done
