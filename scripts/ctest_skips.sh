#!/usr/bin/env bash
# Reads the log ctest keeps of its last run (<builddir>/Testing/Temporary/LastTest.log, which
# holds every test's whole output, also a skipped or passed test's, that ctest does not print)
# and prints, tab-separated, one line per skipped case:
#   skip   <test>  <reason>   a "SKIP: reason" line of a script, or a QtTest "SKIP   : case reason"
# and one line per QtTest program in which every case was skipped (it ran nothing, whatever
# ctest says):
#   empty  <test>
#   scripts/ctest_skips.sh <builddir>/Testing/Temporary/LastTest.log
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: scripts/ctest_skips.sh <LastTest.log>" >&2; exit 2; }

awk '
  # "23/37 Test: window_menu_show" opens a test; "<end of output>" ends its output.
  /^[0-9]+\/[0-9]+ Test: / { name = $3; qtest = 0; ran = 0; next }
  name == "" { next }
  /^<end of output>$/ {
    if (qtest && ran == 0) print "empty\t" name
    name = ""
    next
  }
  /^\*\*\*\*\*\*\*\*\* Start testing of / { qtest = 1; next }
  # A QtTest case that ran: passed, failed, or expectedly so. initTestCase and cleanupTestCase
  # pass also when every case between them skips.
  /^(PASS|FAIL!|XFAIL|XPASS|BPASS|BFAIL|BXPASS|BXFAIL) *: / {
    if ($0 !~ /::(initTestCase|cleanupTestCase)\(\)$/) ran++
    next
  }
  /^SKIP *: / {
    reason = $0
    sub(/^SKIP *: */, "", reason)
    print "skip\t" name "\t" reason
  }
' "$1"
