#!/usr/bin/env bash
# scripts/check_run_bits.sh in a small repository of its own: it passes where every script is
# committed with its run bit, and fails, naming the file, for each way one can lack it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# fixture: a repository whose README names its scripts, all committed executable.
fixture() {
  rm -rf "$work/repo"
  mkdir -p "$work/repo/scripts" "$work/repo/tests/window"
  cd "$work/repo"
  git init -q .
  cp "$root/scripts/check_run_bits.sh" scripts/
  printf '#!/usr/bin/env bash\necho run\n' >scripts/run.sh
  printf '#!/usr/bin/env bash\n# shellcheck shell=bash\n' >scripts/lib.sh
  printf '#!/usr/bin/env bash\nexit 0\n' >tests/window/test_one.sh
  printf '# shellcheck shell=bash\n' >tests/window/lib.sh  # sourced: no #!, no bit needed
  printf 'Run `scripts/run.sh`, or `tests/window/test_one.sh`.\n' >README.md
  chmod +x scripts/*.sh tests/window/test_one.sh
  git add -A
}

# expect <case> <status> <text the output must hold>
expect() {
  local out status=0
  out=$(bash scripts/check_run_bits.sh 2>&1) || status=$?
  if [[ $status -ne $2 || $out != *"$3"* ]]; then
    echo "FAIL: $1: status $status, output:"
    echo "$out"
    exit 1
  fi
  echo "PASS: $1"
}

fixture
expect "every script executable" 0 "every script is committed with its run bit"

fixture
git update-index --chmod=-x scripts/run.sh
expect "a script the README names, committed without its bit" 1 "scripts/run.sh starts with #! but is committed without its run bit"

fixture
git update-index --chmod=-x tests/window/test_one.sh
expect "a test script without its bit" 1 "tests/window/test_one.sh starts with #!"

fixture
printf '# shellcheck shell=bash\n' >scripts/lib.sh
git add scripts/lib.sh
expect "a file in scripts/ without #!" 1 "scripts/lib.sh has no #! line"

fixture
git update-index --chmod=-x scripts/run.sh
chmod +x scripts/run.sh  # the working tree's bit is not what a clone gets
expect "executable here but not in the commit" 1 "scripts/run.sh starts with #! but is committed without its run bit"

fixture
printf '#!/usr/bin/env bash\n' >scripts/new.sh
chmod +x scripts/new.sh
printf 'Run `scripts/new.sh`.\n' >>README.md
expect "a script the README names that is not committed" 1 "README.md names scripts/new.sh, which is not in the repository"
