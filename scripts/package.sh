#!/usr/bin/env bash
# Builds the Debian packages (Release, in build-pkg/), checks them, and tries them out:
#   - lintian finds no error and no warning (its info and pedantic findings are printed), and no
#     missing hardening at any level; the demo's ELF file shows relro, now, the stack protector
#     and fortified functions;
#   - each package holds its own side only: the demo and its desktop files in picpopup-demo, the
#     shared object in libpicpopup1, the headers and the link to it in libpicpopup-dev;
#   - libpicpopup1 carries a symbols file and pins the Qt it was built with (it uses Qt's private
#     API); libpicpopup-dev depends on libpicpopup1 of its own version;
#   - the desktop entry and the AppStream metadata as installed pass their validators;
#   - unpacked with dpkg -x into a scratch root, the installed picpopup-demo --version answers,
#     without a display.
# Installs what it needs first (scripts/deps.sh package: CPack's dpkg-dev and file, lintian, the
# validators). Prints each package's control fields and contents. Exits non-zero on the first
# failure.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/deps.sh package
dir=build-pkg

die() { echo "package.sh: $*" >&2; exit 1; }

log=$(mktemp)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/picpopup-pkg.XXXXXX")
trap 'rm -rf "$log" "$scratch"' EXIT
# quiet <what> <command...>: runs the command, showing its output only when it fails.
quiet() {
  local what=$1
  shift
  "$@" >"$log" 2>&1 || { cat "$log" >&2; die "$what failed"; }
}

# /usr as the prefix gives the library folder Debian's multiarch path.
quiet "configuring" cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DPICPOPUP_BUILD_TESTS=OFF -DPICPOPUP_BUILD_BENCH=OFF
quiet "building" cmake --build "$dir" -j"$(nproc)"
rm -f "$dir"/*.deb
quiet "cpack" bash -c 'cd "$1" && cpack -G DEB' cpack "$dir"

shopt -s nullglob
demo_debs=("$dir"/picpopup-demo_*.deb)
lib_debs=("$dir"/libpicpopup1_*.deb)
dev_debs=("$dir"/libpicpopup-dev_*.deb)
all_debs=("$dir"/*.deb)
[[ ${#demo_debs[@]} -eq 1 && ${#lib_debs[@]} -eq 1 && ${#dev_debs[@]} -eq 1 && ${#all_debs[@]} -eq 3 ]] ||
  die "expected picpopup-demo, libpicpopup1 and libpicpopup-dev, cpack made: ${all_debs[*]:-nothing}"
demo_deb=${demo_debs[0]}
lib_deb=${lib_debs[0]}
dev_deb=${dev_debs[0]}

for deb in "$demo_deb" "$lib_deb" "$dev_deb"; do
  echo "--- $(basename "$deb")"
  dpkg-deb -f "$deb" Package Version Architecture Section Depends
  dpkg -c "$deb"
  [[ $(dpkg-deb -f "$deb" Depends) == *[a-z]* ]] || die "$(basename "$deb") has no Depends line"
done

echo "--- $(lintian --version), at every level down to pedantic"
lintian --fail-on error,warning --display-info --pedantic --tag-display-limit 0 "$demo_deb" "$lib_deb" "$dev_deb" \
  >"$log" 2>&1 || { cat "$log"; die "lintian reports errors or warnings"; }
grep -v '^running with root privileges' "$log" || echo "no findings"
if grep -q 'hardening-' "$log"; then
  die "lintian finds missing hardening"
fi

# contents <deb>: the package's paths, one a line, without the leading "./".
contents() { dpkg-deb --fsys-tarfile "$1" | tar -t | sed -e 's|^\./||' -e '/^$/d'; }
# expect_path <deb> <extended regex>: some path of the package matches. (The listing is read
# whole first: grep -q leaving early would fail the pipe under pipefail.)
expect_path() {
  local paths
  paths=$(contents "$1")
  grep -Eq "$2" <<<"$paths" || die "$(basename "$1") holds nothing matching $2"
}
# refuse_path <deb> <extended regex>: no path of the package matches.
refuse_path() {
  local paths hits
  paths=$(contents "$1")
  hits=$(grep -E "$2" <<<"$paths" || true)
  [[ -z $hits ]] || die "$(basename "$1") must not hold: ${hits//$'\n'/ }"
}
expect_path "$demo_deb" '^usr/bin/picpopup-demo$'
expect_path "$demo_deb" '^usr/share/applications/picpopup-demo\.desktop$'
expect_path "$demo_deb" '^usr/share/metainfo/[^/]+\.metainfo\.xml$'
expect_path "$demo_deb" '^usr/share/man/man1/picpopup-demo\.1\.gz$'
expect_path "$demo_deb" '^usr/share/icons/hicolor/[^/]+/apps/picpopup\.(png|svg)$'
refuse_path "$demo_deb" '^usr/include/|\.a$|\.so(\.[0-9]+)*$|/cmake/|/pkgconfig/'
expect_path "$lib_deb" '^usr/lib/[^/]+/libpicpopup\.so\.1$'
expect_path "$lib_deb" '^usr/lib/[^/]+/libpicpopup\.so\.1\.[0-9]+\.[0-9]+$'
refuse_path "$lib_deb" '^usr/(bin|include)/|\.a$|\.so$|/cmake/|/pkgconfig/|^usr/share/(applications|icons|metainfo|man)/'
expect_path "$dev_deb" '^usr/include/.+\.h$'
expect_path "$dev_deb" '^usr/lib/[^/]+/libpicpopup\.so$'
expect_path "$dev_deb" '^usr/include/picpopup/PicPopup\.h$'
expect_path "$dev_deb" '/cmake/PicPopup/PicPopupConfig\.cmake$'
expect_path "$dev_deb" '/pkgconfig/picpopup\.pc$'
refuse_path "$dev_deb" '^usr/bin/|\.a$|\.so\.[0-9]|^usr/share/(applications|icons|metainfo|man)/'
for deb in "$demo_deb" "$lib_deb" "$dev_deb"; do
  name=$(dpkg-deb -f "$deb" Package)
  expect_path "$deb" "^usr/share/doc/$name/copyright$"
  expect_path "$deb" "^usr/share/doc/$name/changelog\.gz$"
done

# The shared object's package: its SONAME, its symbols file, the Qt release it was built with.
lib_version=$(dpkg-deb -f "$lib_deb" Version)
lib_depends=$(dpkg-deb -f "$lib_deb" Depends)
qt_abi=$(pkg-config --modversion Qt6Gui)
grep -qF "qt6-base-abi (= $qt_abi)" <<<"$lib_depends" ||
  die "$(basename "$lib_deb") uses Qt's private API but does not pin qt6-base-abi (= $qt_abi): $lib_depends"
mkdir -p "$scratch/control"
dpkg-deb -e "$lib_deb" "$scratch/control"
[[ -f $scratch/control/symbols ]] || die "$(basename "$lib_deb") has no symbols file"
head -n 1 "$scratch/control/symbols" | grep -qx "libpicpopup.so.1 libpicpopup1 #MINVER#" ||
  die "$(basename "$lib_deb")'s symbols file does not start with its SONAME: $(head -n 1 "$scratch/control/symbols")"
echo "$(basename "$lib_deb"): $(grep -c '^ ' "$scratch/control/symbols") symbols; Depends: $lib_depends"
dev_depends=$(dpkg-deb -f "$dev_deb" Depends)
grep -qF "libpicpopup1 (= $lib_version)" <<<"$dev_depends" ||
  die "$(basename "$dev_deb") does not depend on libpicpopup1 (= $lib_version): $dev_depends"

echo "--- installed into $scratch"
dpkg -x "$demo_deb" "$scratch"
dpkg -x "$lib_deb" "$scratch"
dpkg -x "$dev_deb" "$scratch"
soname=$(readelf -dW "$scratch"/usr/lib/*/libpicpopup.so.1 | sed -nE 's/.*\(SONAME\).*\[(.*)\]/\1/p')
[[ $soname == libpicpopup.so.1 ]] || die "the installed library's SONAME is '$soname', expected libpicpopup.so.1"
desktop-file-validate "$scratch/usr/share/applications/picpopup-demo.desktop"
appstreamcli validate --no-net "$scratch"/usr/share/metainfo/*.metainfo.xml
# lintian looks for fortified functions and a late binding; the ELF file tells all four flags.
elf=$scratch/usr/bin/picpopup-demo
headers=$(readelf -lW "$elf")
dynamic=$(readelf -dW "$elf")
syms=$(readelf --dyn-syms -W "$elf")
grep -q GNU_RELRO <<<"$headers" || die "the demo has no read-only relocations (relro)"
grep -Eq 'BIND_NOW|Flags:.* NOW' <<<"$dynamic" || die "the demo binds lazily (no -z now)"
grep -q '__stack_chk_fail' <<<"$syms" || die "the demo has no stack protector"
fortified=$(grep -E '__[a-z0-9_]+_chk@' <<<"$syms" | grep -v '__stack_chk' || true)
[[ -n $fortified ]] || die "the demo calls no fortified function"
echo "hardening: relro, now, stack protector, fortified functions"
version=$(dpkg-deb -f "$demo_deb" Version)
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$scratch/usr/bin/picpopup-demo" --version)
echo "$answer"
[[ $answer == "picpopup-demo $version" ]] ||
  die "the installed picpopup-demo --version says '$answer', expected 'picpopup-demo $version'"
echo "package.sh: $(basename "$demo_deb"), $(basename "$lib_deb") and $(basename "$dev_deb") are lintian-clean and work unpacked"
