#!/usr/bin/env bash
# By hand, as root: the built Debian packages on a fresh Debian 12 with nothing else. Unpacks a
# minimal Debian 12 (debootstrap --variant=minbase) into a scratch chroot, copies libpicpopup1 and
# libpicpopup-dev in, lets apt resolve their Depends (no Recommends) next to cmake, g++, make and
# pkg-config, then builds examples/ there twice, with find_package(PicPopup) and with pkg-config,
# and runs each one's click test on the offscreen platform. Prints what it installed and whether
# any Qt private header, private target or libxcb development file was needed.
#   scripts/fresh_machine_packages.sh [dir with the .debs]   (default: build-pkg/, from scripts/package.sh)
# The Debian 12 base is the tarball $TMPDIR/fresh-machine/bookworm-base.tar (made here with
# debootstrap when missing). Needs root (debootstrap, chroot, mounts) and the network (apt).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
debs=${1:-$root/build-pkg}
fail() { echo "fresh_machine_packages.sh: $*" >&2; exit 1; }
[[ $(id -u) -eq 0 ]] || fail "needs root (chroot and mounts)"
shopt -s nullglob
lib_debs=("$debs"/libpicpopup1_*.deb)
dev_debs=("$debs"/libpicpopup-dev_*.deb)
[[ ${#lib_debs[@]} -eq 1 && ${#dev_debs[@]} -eq 1 ]] ||
  fail "expected one libpicpopup1 and one libpicpopup-dev .deb in $debs (scripts/package.sh makes them)"

cache=${TMPDIR:-/tmp}/fresh-machine
base=$cache/bookworm-base.tar
mirror=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
mkdir -p "$cache"
exec 9>"$cache/base.lock"
flock 9
if [[ ! -f $base ]]; then
  command -v debootstrap >/dev/null || apt-get install -y -q debootstrap >/dev/null
  rm -rf "$cache/base"
  debootstrap --variant=minbase --include=git,ca-certificates,sudo bookworm "$cache/base" ${mirror:+"$mirror"} \
    >"$cache/debootstrap.log" 2>&1
  tar -C "$cache/base" -cf "$base" .
  rm -rf "$cache/base"
fi
flock -u 9
exec 9>&-

chroot_dir=$(mktemp -d "$cache/packages.XXXXXX")
cleanup() {
  umount -l "$chroot_dir/dev/shm" 2>/dev/null || true
  umount -l "$chroot_dir/dev" "$chroot_dir/sys" "$chroot_dir/proc" 2>/dev/null || true
  # A process left in the chroot can keep a mount busy: never delete through it.
  if grep -qF " $chroot_dir/" /proc/mounts; then
    echo "fresh_machine_packages.sh: $chroot_dir still has mounts; left in place" >&2
  else
    rm -rf --one-file-system "$chroot_dir"
  fi
}
trap cleanup EXIT
tar -C "$chroot_dir" -xf "$base"
cp /etc/resolv.conf "$chroot_dir/etc/resolv.conf" 2>/dev/null || true
if cp /etc/apt/sources.list.d/debian.sources "$chroot_dir/etc/apt/sources.list.d/" 2>/dev/null; then
  rm -f "$chroot_dir/etc/apt/sources.list"
fi
mkdir -p "$chroot_dir/debs" "$chroot_dir/src"
cp "${lib_debs[0]}" "${dev_debs[0]}" "$chroot_dir/debs/"
cp -r "$root/examples" "$chroot_dir/src/examples"
mount -t proc proc "$chroot_dir/proc"
mount -t sysfs sys "$chroot_dir/sys"
mount --bind /dev "$chroot_dir/dev"
mount -t tmpfs tmpfs "$chroot_dir/dev/shm" 2>/dev/null || true

# What runs inside: install, build twice, run twice, and report.
cat >"$chroot_dir/src/consumer.sh" <<'INSIDE'
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
say() { echo "=== $*"; }
say "apt-get install ./debs/libpicpopup1_*.deb ./debs/libpicpopup-dev_*.deb cmake g++ make pkg-config"
apt-get update -q >/tmp/apt.log 2>&1 || { tail -n 20 /tmp/apt.log; exit 1; }
apt-get install -y -q --no-install-recommends ./debs/libpicpopup1_*.deb ./debs/libpicpopup-dev_*.deb \
  cmake g++ make pkg-config >/tmp/apt.log 2>&1 || { tail -n 30 /tmp/apt.log; exit 1; }
dpkg-query -W -f='${Package} ${Version}\n' libpicpopup1 libpicpopup-dev cmake g++ make pkg-config qt6-base-dev
echo "packages installed in all: $(dpkg-query -W -f='${Status}\n' | grep -c 'install ok installed')"
for p in qt6-base-private-dev libxkbcommon-dev libxcb1-dev; do
  if [[ $(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true) == "install ok installed" ]]; then
    echo "$p: installed"
  else
    echo "$p: not installed"
  fi
done

say "find_package(PicPopup 1.0 REQUIRED)"
cmake -S /src/examples -B /src/find -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/tmp/find.log 2>&1 ||
  { cat /tmp/find.log; exit 1; }
grep -E '^-- (The CXX compiler|Found)' /tmp/find.log || true
cmake --build /src/find -j4 >/tmp/find-build.log 2>&1 || { cat /tmp/find-build.log; exit 1; }
if grep -E 'private|GuiPrivate|xkbcommon' /src/find/compile_commands.json; then
  echo "find_package consumer: Qt private headers on its command lines"; exit 1
fi
echo "find_package consumer: no Qt private header on its command lines"
ldd /src/find/example_test | grep -E 'picpopup|Qt6(Gui|Widgets)'
QT_QPA_PLATFORM=offscreen timeout 120 /src/find/example_test
echo "find_package consumer: example_test exited $?"

say "pkg-config picpopup"
echo "pkg-config --cflags --libs picpopup: $(pkg-config --cflags --libs picpopup)"
read -r -a cflags <<<"$(pkg-config --cflags picpopup Qt6Test)"
read -r -a libs <<<"$(pkg-config --libs picpopup Qt6Test)"
mkdir -p /src/pc
g++ -std=c++20 -Wall -Wextra -Werror "${cflags[@]}" -Dmain=example_main -c /src/examples/main.cpp -o /src/pc/main.o
g++ -std=c++20 -Wall -Wextra -Werror "${cflags[@]}" -c /src/examples/example_test.cpp -o /src/pc/example_test.o
g++ /src/pc/main.o /src/pc/example_test.o -o /src/pc/example_test "${libs[@]}"
QT_QPA_PLATFORM=offscreen timeout 120 /src/pc/example_test
echo "pkg-config consumer: example_test exited $?"
INSIDE
chroot "$chroot_dir" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  bash /src/consumer.sh
echo "fresh_machine_packages.sh: both consumers built and ran with only the packages installed"
