#!/usr/bin/env bash
# Installs the Debian packages this project needs, skipping those already
# present, so repeated runs (every CI run, every scripts/run.sh) cost nothing.
#   scripts/deps.sh build     - compile the library and the demo
#   scripts/deps.sh headless  - build set plus what scripts/run.sh --headless runs the demo with
#   scripts/deps.sh package   - build set plus what scripts/package.sh builds and checks with
#   scripts/deps.sh test      - all of the above plus what the tests need
set -euo pipefail

die() { echo "deps.sh: $*" >&2; exit 1; }

build_pkgs=(cmake g++ make qt6-base-dev qt6-base-private-dev libgl-dev libxkbcommon-dev libxcb1-dev
            fonts-dejavu-core pkg-config)
# The benchmark's press-to-pixels rows (XTest presses, DAMAGE reports); without
# them it builds all the same and leaves those rows out.
build_pkgs+=(libxcb-xtest0-dev libxcb-damage0-dev)
# The demo under a private X server: Xvfb, openbox, xdpyinfo and xprop (x11-utils) for the
# session, xdotool to find and close the window, imagemagick's import for the screenshot.
headless_pkgs=("${build_pkgs[@]}" xvfb openbox x11-utils xdotool imagemagick)
# CPack's DEB generator needs dpkg-dev (dpkg-shlibdeps) and file; the packages are then checked
# with lintian, and their desktop entry and AppStream metadata with their validators.
package_pkgs=("${build_pkgs[@]}" dpkg-dev file lintian appstream desktop-file-utils)
# The tests run both of the above, and more: window tests need a real window manager (frame
# extents, Alt+F4, close requests) and wmctrl; clang's runtime libraries are there for fuzzing;
# a private session bus, the accessibility bus and pyatspi let a test read the menu as a screen
# reader does; rsvg-convert renders the icons again; xrandr splits the screen into monitors.
test_pkgs=("${headless_pkgs[@]}" "${package_pkgs[@]}" xauth wmctrl
           clang libclang-rt-14-dev
           dbus at-spi2-core python3-pyatspi procps
           librsvg2-bin x11-xserver-utils)
# The window tests also run under other desktops: metacity and xfwm4 (with its
# settings daemon, which needs a session bus) on Xvfb, and Weston's headless
# compositor with XWayland.
test_pkgs+=(metacity xfwm4 xfconf dbus weston xwayland)
# And on native Wayland: Qt's wayland platform under mutter's headless compositor, with real
# input through mutter's remote-desktop D-Bus interface, driven from Python (scripts/waylandsession.sh).
test_pkgs+=(qt6-wayland mutter python3-gi)
# And under sway (wlroots) without input: grim's screenshots show where the menu is.
test_pkgs+=(sway grim)
# One include order everywhere (scripts/sort_includes.py --check, a unit test): clang-format.
test_pkgs+=(clang-format)
# The shared library's ABI against the recorded one (scripts/abi_check.sh: abidw, abidiff).
test_pkgs+=(abigail-tools)

case "${1:-}" in
  build) wanted=("${build_pkgs[@]}") ;;
  headless) wanted=("${headless_pkgs[@]}") ;;
  package) wanted=("${package_pkgs[@]}") ;;
  test)  wanted=("${test_pkgs[@]}") ;;
  *) die "usage: scripts/deps.sh build|headless|package|test" ;;
esac

missing=()
declare -A seen=()
for pkg in "${wanted[@]}"; do
  [[ -z ${seen[$pkg]:-} ]] || continue
  seen[$pkg]=1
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
