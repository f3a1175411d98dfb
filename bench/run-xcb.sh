#!/usr/bin/env bash
# Runs picpopup-bench on the xcb platform in a private X session (Xvfb + openbox, as CI has):
#   bench/run-xcb.sh <picpopup-bench> [options...]
# e.g. bench/run-xcb.sh build-bench/bench/picpopup-bench --only=show,press
set -euo pipefail

[[ $# -ge 1 ]] || { echo "usage: bench/run-xcb.sh <picpopup-bench> [options...]" >&2; exit 2; }
bench=$1
shift
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# shellcheck source=scripts/xsession.sh
source "$root/scripts/xsession.sh"
trap xsession_stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
xsession_start
"$bench" --platform xcb "$@"
