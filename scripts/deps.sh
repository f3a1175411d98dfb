#!/usr/bin/env bash
# Installs the Debian packages this project needs, skipping those already
# present, so repeated runs (every CI run, every scripts/run.sh) cost nothing.
#   scripts/deps.sh build   - compile the library and the demo
#   scripts/deps.sh test    - build set plus what the tests need
set -euo pipefail

die() { echo "deps.sh: $*" >&2; exit 1; }

build_pkgs=(cmake g++ make qt6-base-dev qt6-base-private-dev libgl-dev libxkbcommon-dev libxcb1-dev
            fonts-dejavu-core pkg-config)
# The benchmark's press-to-pixels rows (XTest presses, DAMAGE reports); without
# them it builds all the same and leaves those rows out.
build_pkgs+=(libxcb-xtest0-dev libxcb-damage0-dev)
# Window tests need a virtual X server and a real window manager (frame
# extents, Alt+F4, close requests); clang's runtime libraries are there for
# fuzzing; imagemagick takes screenshots. The Debian packages are built and checked with
# dpkg-dev, file (both used by CPack), lintian, appstream and desktop-file-utils. A private
# session bus, the accessibility bus and pyatspi let a test read the menu as a screen reader does.
test_pkgs=("${build_pkgs[@]}" xvfb xauth openbox xdotool x11-utils wmctrl
           imagemagick clang libclang-rt-14-dev
           dpkg-dev file lintian appstream desktop-file-utils
           dbus at-spi2-core python3-pyatspi procps
           librsvg2-bin x11-xserver-utils)
# The window tests also run under other desktops: metacity and xfwm4 (with its
# settings daemon, which needs a session bus) on Xvfb, and Weston's headless
# compositor with XWayland.
test_pkgs+=(metacity xfwm4 xfconf dbus weston xwayland)

case "${1:-}" in
  build) wanted=("${build_pkgs[@]}") ;;
  test)  wanted=("${test_pkgs[@]}") ;;
  *) die "usage: scripts/deps.sh build|test" ;;
esac

missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  die "need root or sudo to install: ${missing[*]}"
fi

echo "deps.sh: installing ${missing[*]}"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# apt's output only matters when it fails; keep it for that case.
if ! "${as_root[@]}" apt-get update >"$log" 2>&1; then
  tail -n 20 "$log" >&2
  die "apt-get update failed"
fi
if ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
     apt-get install -y --no-install-recommends "${missing[@]}" >"$log" 2>&1; then
  tail -n 20 "$log" >&2
  die "apt-get install failed for: ${missing[*]}"
fi
