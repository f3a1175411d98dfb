#!/usr/bin/env bash
# Builds the project twice (plain, and with AddressSanitizer + UBSan), runs
# every ctest test of both builds on a private X session, and prints one
# summary line "N passed, N failed" over everything that ran.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

# Every process this run starts inherits this mark, also those a bus starts
# for it on demand (an accessibility bus, a settings daemon): at the end,
# whatever still carries it is stopped, so a run leaves nothing behind.
export PICPOPUP_TEST_RUN="$$.${EPOCHSECONDS:-0}"
reap_strays() {
  local env pid strays=()
  for env in /proc/[0-9]*/environ; do
    pid=${env#/proc/}
    pid=${pid%/environ}
    [[ $pid == "$$" || $pid == "$BASHPID" ]] && continue
    { tr '\0' '\n' <"$env"; } 2>/dev/null | grep -qxF "PICPOPUP_TEST_RUN=$PICPOPUP_TEST_RUN" &&
      strays+=("$pid")
  done
  [[ ${#strays[@]} -gt 0 ]] || return 0
  echo "test.sh: stopping ${#strays[@]} process(es) left running: $(ps -o comm= -p "$(IFS=,; echo "${strays[*]}")" | tr '\n' ' ')" >&2
  kill -TERM "${strays[@]}" 2>/dev/null || true
}

bash scripts/deps.sh test
bash scripts/build.sh build
bash scripts/build.sh build-asan -DPICPOPUP_SANITIZE=ON

passed=0
failed=0
skipped=0
# Every skipped case of the whole run, "where: what: why", listed again before the summary.
skip_notes=()

# note_skip <where> <what> <why>: counts one skipped case and says which and why.
note_skip() {
  local note="$1: $2: ${3:-(no reason given)}"
  echo "test.sh: skipped $note"
  skip_notes+=("$note")
  skipped=$(( skipped + 1 ))
}

# run_ctest <builddir> [ctest args...]: runs its tests and adds their counts to
# the totals. A skipped case counts once, as skipped: a test that ctest skipped (its script
# exited 77) once per reason it printed, and each QtTest case that called QSKIP, also in a
# program that otherwise passed; a program whose every case skipped does not count as passed.
run_ctest() {
  local dir=$1 log rc=0 line total fails where kind name why empties=0
  shift
  log=$(mktemp)
  where="$dir${*:+ $*}${XSESSION_DESKTOP:+ on $XSESSION_DESKTOP}"
  echo "=== ctest in $where"
  ctest --test-dir "$dir" --output-on-failure --no-tests=error "$@" 2>&1 | tee "$log" || rc=$?
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)
  if [[ -z $line ]]; then
    # No summary means ctest itself failed (no tests, bad build tree...).
    echo "test.sh: ctest in $dir ended (status $rc) without running its tests" >&2
    failed=$(( failed + 1 ))
    rm -f "$log"
    return 0
  fi
  fails=$(sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/' <<<"$line")
  total=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$line")
  # ctest counts the tests it skipped as passed and lists them as "(Skipped)", without their
  # output; the output, and with it each skip's reason, is in the log of its last run.
  local -A ctest_skipped=() ctest_failed=() reasons=()
  while read -r name; do ctest_skipped[$name]=1; done < <(
    sed -nE 's/^[[:space:]]+[0-9]+ - (.*) \(Skipped\)$/\1/p' "$log")
  while read -r name; do ctest_failed[$name]=1; done < <(
    awk '/^The following tests FAILED:/ { on = 1; next }
         on && /^[[:space:]]+[0-9]+ - / { sub(/^[[:space:]]+[0-9]+ - /, ""); sub(/ \([^()]*\)$/, ""); print; next }
         { on = 0 }' "$log")
  while IFS=$'\t' read -r kind name why; do
    case $kind in
      skip) note_skip "$where" "$name" "$why"; reasons[$name]=1 ;;
      # Every case of this QtTest program skipped: it passed nothing.
      empty) [[ -n ${ctest_skipped[$name]:-} || -n ${ctest_failed[$name]:-} ]] || empties=$(( empties + 1 )) ;;
    esac
  done < <(bash scripts/ctest_skips.sh "$dir/Testing/Temporary/LastTest.log" 2>/dev/null || true)
  for name in "${!ctest_skipped[@]}"; do
    [[ -n ${reasons[$name]:-} ]] || note_skip "$where" "$name" "(it exited with the skip status and printed no reason)"
  done
  passed=$(( passed + total - fails - ${#ctest_skipped[@]} - empties ))
  failed=$(( failed + fails ))
  if [[ $rc -ne 0 && $fails -eq 0 ]]; then
    echo "test.sh: ctest in $dir exited with status $rc" >&2
    failed=$(( failed + 1 ))
  fi
  rm -f "$log"
}

# run_step <name> <command...>: one extra check counted as one test.
run_step() {
  local name=$1
  shift
  echo "=== $name"
  if "$@"; then
    passed=$(( passed + 1 ))
  else
    echo "test.sh: $name failed" >&2
    failed=$(( failed + 1 ))
  fi
}

# A fresh clone runs the README's commands as written only if each script has its run bit;
# everything below calls them through bash, so it would never notice a missing one.
run_step "run bits (scripts/check_run_bits.sh)" bash scripts/check_run_bits.sh

# The README's run command, first: on a fresh machine this is also the first
# start of the window manager, where a window mapped too early used to be lost.
run_step "run command (scripts/run.sh --headless)" bash scripts/run.sh --headless

# shellcheck source=scripts/xsession.sh
source scripts/xsession.sh
trap 'xsession_stop; reap_strays' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
xsession_start

# Window tests need the real X platform; unit tests pick offscreen themselves
# through their ctest environment.
unset QT_QPA_PLATFORM

run_ctest build

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_ctest build-asan

# --- The window tests again on each other desktop (the plain build only): other
# window managers, and XWayland under Weston. A desktop that cannot start here
# is reported as skipped with its reason.
for desktop in metacity xfwm4 weston; do
  xsession_stop
  echo "=== window tests on $desktop"
  why=$(mktemp)
  if ! xsession_start "$desktop" 2>"$why"; then
    cat "$why" >&2
    note_skip "window tests" "desktop $desktop" "it could not start: $(tail -n 1 "$why")"
    rm -f "$why"
    xsession_stop
    continue
  fi
  rm -f "$why"
  run_ctest build -L window
done
xsession_stop
xsession_start

# --- Fuzzing: the libFuzzer target against its model of the menu, for one minute.
run_step "fuzz run (60 s)" bash scripts/fuzz.sh 60

# --- The library as another program uses it: installed package, subproject, pkg-config.
run_step "library package (scripts/test_package.sh)" bash scripts/test_package.sh

# --- The shared library keeps the ABI this release recorded (abi/), unless its SONAME changed.
run_step "ABI check (scripts/abi_check.sh)" bash scripts/abi_check.sh build

# --- Benchmark: a quick run to prove it still works, not to measure.
bench_bin=build/bench/picpopup-bench
if [[ -x $bench_bin ]]; then
  run_step "benchmark smoke run" "$bench_bin" --smoke
  # The same on the X server, with the press-to-pixels rows (a real press to the menu's pixels).
  run_step "benchmark smoke run on xcb" "$bench_bin" --smoke --platform xcb
fi

# --- Debian packages: built, checked by lintian, unpacked, and the unpacked demo run.
run_step "Debian packages (scripts/package.sh)" bash scripts/package.sh

if [[ ${#skip_notes[@]} -gt 0 ]]; then
  echo "Skipped (${#skip_notes[@]}):"
  printf '  %s\n' "${skip_notes[@]}"
fi
summary="$passed passed, $failed failed"
[[ $skipped -gt 0 ]] && summary+=", $skipped skipped"
echo "$summary"
[[ $failed -eq 0 ]]
