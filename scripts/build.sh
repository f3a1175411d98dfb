#!/usr/bin/env bash
# Configures and builds the project into <builddir>.
#   scripts/build.sh <builddir> [extra cmake args...]
# Extra arguments go to the configure step, e.g. -DPICPOPUP_SANITIZE=ON.
set -euo pipefail

if [[ $# -lt 1 ]]; then
  echo "usage: scripts/build.sh <builddir> [extra cmake args...]" >&2
  exit 1
fi
builddir=$1
shift
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Default to an optimised build that keeps debug info for sanitizer and
# crash stacks, unless the caller picked a build type.
type_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
for arg in "$@"; do
  [[ $arg == -DCMAKE_BUILD_TYPE=* || $arg == -DCMAKE_BUILD_TYPE:*=* ]] && type_args=()
done

cmake -S "$root" -B "$builddir" "${type_args[@]}" "$@"
cmake --build "$builddir" -j"$(nproc)"
