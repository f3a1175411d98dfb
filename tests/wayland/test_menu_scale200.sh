#!/usr/bin/env bash
# The menu on a Wayland monitor at 2x (mutter's integer scale): see scale_case.sh.
set -euo pipefail
export WT_SCALE=2 WLSESSION_SCREEN=2560x2048
# shellcheck source=tests/wayland/scale_case.sh
source "$(dirname "${BASH_SOURCE[0]}")/scale_case.sh"
