#!/usr/bin/env bash
# The menu on a Wayland monitor at 1.5x: mutter's fractional scaling (its experimental
# scale-monitor-framebuffer feature), where Qt renders at 2x and mutter scales it down; see
# scale_case.sh.
set -euo pipefail
export WT_SCALE=1.5 WT_QT_DPR=2 WLSESSION_SCREEN=1920x1536 WLSESSION_MUTTER_FEATURES=scale-monitor-framebuffer
# shellcheck source=tests/wayland/scale_case.sh
source "$(dirname "${BASH_SOURCE[0]}")/scale_case.sh"
