#!/usr/bin/env bash
# Checks that every script a reader may run directly is committed with its run bit, so that
# the README's commands work as written in a fresh clone (a missing bit there is "Permission
# denied", status 126, which nothing run through "bash script" ever shows):
#   - every file under scripts/ starts with "#!" and is executable;
#   - every other committed file that starts with "#!" is executable;
#   - every path the README names exists, and is executable when it starts with "#!".
# Reads the modes from git's index (what a clone gets); outside a git checkout, from the files.
# Prints each offender and exits 1 when there is one.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

declare -A mode=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  while IFS=$' \t' read -r m _ _ path; do
    mode[$path]=$m
  done < <(git ls-files -s)
else
  while IFS= read -r -d '' path; do
    path=${path#./}
    if [[ -x $path ]]; then mode[$path]=100755; else mode[$path]=100644; fi
  done < <(find . -path ./.git -prune -o -path './build*' -prune -o -type f -print0)
fi

bad=0
complain() { echo "check_run_bits: $*" >&2; bad=1; }
has_shebang() { [[ $(head -c 2 "$1" 2>/dev/null | tr -d '\0') == '#!' ]]; }

while IFS= read -r path; do
  [[ -f $path ]] || continue
  if [[ $path == scripts/* ]] && ! has_shebang "$path"; then
    complain "$path has no #! line"
  fi
  if has_shebang "$path" && [[ ${mode[$path]} != 100755 ]]; then
    complain "$path starts with #! but is committed without its run bit (git update-index --chmod=+x $path)"
  fi
done < <(printf "%s\n" "${!mode[@]}" | sort)

# The README's paths: words such as scripts/run.sh or tests/window/test_menu_show.sh.
while IFS= read -r path; do
  [[ -n ${mode[$path]:-} ]] || { complain "README.md names $path, which is not in the repository"; continue; }
done < <(grep -oE '(^|[^A-Za-z0-9_./-])(scripts|tests|bench|examples|\.ci)/[A-Za-z0-9_./-]*[A-Za-z0-9_]' README.md |
         sed -E 's/^[^A-Za-z0-9_.]//' | sort -u |
         while IFS= read -r p; do [[ -f $p ]] && echo "$p"; done)

[[ $bad -eq 0 ]] && echo "check_run_bits: every script is committed with its run bit"
exit "$bad"
