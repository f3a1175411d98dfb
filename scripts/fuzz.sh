#!/usr/bin/env bash
# Builds the libFuzzer target with clang into build-fuzz/ and runs it for the given number of
# seconds (60 by default) from the seed inputs and the kept corpus (tests/fuzz/corpus), on Qt's
# offscreen platform. Exits non-zero if the fuzzer finds a crash, a sanitizer report or a
# difference from its model of the menu.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
seconds=${1:-60}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPICPOPUP_FUZZ=ON \
  -DPICPOPUP_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target picpopup-fuzz picpopup-fuzz-seeds >/dev/null

dir=build-fuzz/tests/fuzz
mkdir -p "$dir/seeds" "$dir/corpus" "$dir/artifacts"
"$dir/picpopup-fuzz-seeds" "$dir/seeds"
log=$dir/last-run.log
status=0
# Leaks are looked for once, when the run ends (LeakSanitizer, whose report fails the run), not
# after each input: an input that fills one of Qt's caches has more allocations than frees, and
# libFuzzer ran every such input a second time to tell a cache from a leak, a fifth of a run.
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=quarantine_size_mb=64 \
  LSAN_OPTIONS=suppressions=$root/tests/fuzz/lsan.supp \
  "$dir/picpopup-fuzz" "$dir/corpus" "$dir/seeds" "$root/tests/fuzz/corpus" -max_total_time="$seconds" -max_len=2048 \
  -timeout=30 -rss_limit_mb=4096 -detect_leaks=0 -artifact_prefix="$dir/artifacts/" -print_final_stats=1 \
  >"$log" 2>&1 || status=$?
if [[ $status -ne 0 ]]; then
  tail -n 60 "$log"
  echo "fuzz.sh: the fuzzer failed (status $status); inputs are in $dir/artifacts" >&2
  exit "$status"
fi
grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units)' "$log" || true
echo "fuzz.sh: ${seconds} s without a failure"
