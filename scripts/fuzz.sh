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
export QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=$root/tests/fuzz/lsan.supp
# What is detected is AddressSanitizer's full set; what the run leaves out is only part of a
# report: each block keeps two frames of the stacks that allocated and freed it (the call and its
# caller), not thirty, as the unwind and the stored stacks were 5 % of a run. A failure is
# replayed below with every frame.
asan_run=quarantine_size_mb=64:malloc_context_size=2
asan_report=quarantine_size_mb=64
# Leaks are looked for once, when the run ends (LeakSanitizer, whose report fails the run), not
# after each input: an input that fills one of Qt's caches has more allocations than frees, and
# libFuzzer ran every such input a second time to tell a cache from a leak, a fifth of a run.
# The entropic schedule counts as rare only the features seen at most 4 times (and always the 100
# rarest): at its default of 255 nearly every one of the target's 16,000 features stayed "rare",
# and libFuzzer searched that list linearly for every feature of every input, a sixth of a run.
fuzz_args=(-max_len=2048 -timeout=30 -rss_limit_mb=4096 -detect_leaks=0 -entropic_feature_frequency_threshold=4)
stamp=$dir/artifacts/.run-start
touch "$stamp"
status=0
ASAN_OPTIONS=$asan_run "$dir/picpopup-fuzz" "$dir/corpus" "$dir/seeds" "$root/tests/fuzz/corpus" \
  -max_total_time="$seconds" "${fuzz_args[@]}" -artifact_prefix="$dir/artifacts/" -print_final_stats=1 \
  >"$log" 2>&1 || status=$?
if [[ $status -ne 0 ]]; then
  tail -n 60 "$log"
  artifact=$(find "$dir/artifacts" -type f -newer "$stamp" ! -name '.*' | head -n 1)
  replay=$dir/last-replay.log
  if [[ -n $artifact ]] && ! grep -q 'ERROR: LeakSanitizer' "$log"; then
    # The input again, alone, with every frame of every stack in its report.
    ASAN_OPTIONS=$asan_report "$dir/picpopup-fuzz" "${fuzz_args[@]}" "$artifact" >"$replay" 2>&1 || true
  else
    # A leak found when the run ended (the input written then is the empty one being run at
    # exit): run the run's inputs again, each looked at for leaks, so that the one that leaks is
    # named and written, with full stacks.
    ASAN_OPTIONS=$asan_report "$dir/picpopup-fuzz" "$dir/corpus" "$dir/seeds" "$root/tests/fuzz/corpus" -runs=0 \
      "${fuzz_args[@]/-detect_leaks=0/-detect_leaks=1}" -artifact_prefix="$dir/artifacts/" >"$replay" 2>&1 || true
  fi
  echo "---- replayed with full stacks ($replay):"
  tail -n 80 "$replay"
  echo "fuzz.sh: the fuzzer failed (status $status); inputs are in $dir/artifacts" >&2
  exit "$status"
fi
grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units)' "$log" || true
echo "fuzz.sh: ${seconds} s without a failure"
