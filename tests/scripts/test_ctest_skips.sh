#!/usr/bin/env bash
# scripts/ctest_skips.sh on a log of a ctest run that holds each kind of test: a script ctest
# skipped, a QtTest program with some cases skipped, one with every case skipped (QSKIP in
# initTestCase), a failed program with a skipped case, and tests that skipped nothing.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
got=$(bash "$root/scripts/ctest_skips.sh" "$root/tests/scripts/LastTest.log")
want=$(printf '%s\n' \
  $'skip\twindow_menu_show\tXTest cannot drive the pointer under Weston\'s XWayland (on weston)' \
  $'skip\twindow_popup_x11\tTestPopupX11::managedOwnerGoesAbove() the window manager offers no _NET_WM_STATE_ABOVE' \
  $'skip\twindow_popup_x11\tTestPopupX11::focusOnHoverAndBack(row click) the X focus under Weston follows a Wayland seat' \
  $'skip\ttest_everything_skipped\tTestX::initTestCase() needs the X platform (xcb)' \
  $'empty\ttest_everything_skipped' \
  $'skip\ttest_failed\tTestF::b() not here')
if [[ $got != "$want" ]]; then
  echo "FAIL: scripts/ctest_skips.sh printed"
  echo "$got"
  echo "--- where it should print"
  echo "$want"
  exit 1
fi
echo "PASS: every skipped case with its reason, and the program that ran no case"
