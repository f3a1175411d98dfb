#!/usr/bin/env bash
# The menu under sway with its output at 2x, checked by pixels: see test_menu_sway.sh.
set -euo pipefail
export WLSESSION_SWAY_SCALE=2 WLSESSION_SCREEN=2560x2048
# shellcheck source=tests/wayland/test_menu_sway.sh
source "$(dirname "${BASH_SOURCE[0]}")/test_menu_sway.sh"
