#!/usr/bin/env bash
# The library as another program takes it up: installs PicPopup (the shared library) into a
# temporary prefix, checks what the installed tree holds and what the library exports, then builds
# examples/ three ways and runs its click test on the offscreen platform each time:
#   1. find_package(PicPopup 1.0 REQUIRED) against the installed package;
#   2. add_subdirectory of this source tree, next to a target of the program's named `resources`
#      (and checks the subproject built only the library and installs nothing);
#   3. pkg-config picpopup, compiling by hand.
# Then the same for the static archive (-DBUILD_SHARED_LIBS=OFF), installed into a prefix of its
# own, with find_package and pkg-config.
#   scripts/test_package.sh [workdir]     (default: build-package/)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=${1:-$root/build-package}
rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
fail() { echo "test_package.sh: $*" >&2; exit 1; }

# The README shows the example as it is.
readme_example=$(awk '/The complete example/ {f=1} f && /^```cpp$/ {c=1; next} c && /^```$/ {exit} c' "$root/README.md")
[[ $readme_example == "$(cat "$root/examples/main.cpp")" ]] || fail "README.md's example differs from examples/main.cpp"

# install_library <kind: shared|static> <prefix>: builds and installs the library of that kind,
# and checks the installed tree.
install_library() {
  local kind=$1 prefix=$2 shared=ON lib_files installed unexpected f exports outside
  [[ $kind == static ]] && shared=OFF
  echo "--- install the $kind library into $prefix"
  cmake -S "$root" -B "$work/lib-$kind" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=$shared -DPICPOPUP_BUILD_TESTS=OFF -DPICPOPUP_BUILD_BENCH=OFF >/dev/null
  cmake --build "$work/lib-$kind" -j"$jobs" >/dev/null
  cmake --install "$work/lib-$kind" >/dev/null

  # Only public headers, the library, the CMake and pkg-config files, the demo and its desktop files.
  if [[ $kind == shared ]]; then
    lib_files='lib/libpicpopup\.so\.1\.0\.0'
  else
    lib_files='lib/libpicpopup\.a'
  fi
  installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
  echo "$installed"
  unexpected=$(grep -vE '^(include/picpopup/[A-Za-z]+\.h|'"$lib_files"'|lib/cmake/PicPopup/PicPopup(Config|ConfigVersion|Targets|Targets-[a-z]+)\.cmake|lib/pkgconfig/picpopup\.pc|bin/picpopup-demo|share/applications/picpopup-demo\.desktop|share/icons/hicolor/([0-9]+x[0-9]+/apps/picpopup\.png|scalable/apps/picpopup\.svg)|share/man/man1/picpopup-demo\.1\.gz|share/metainfo/org\.picpopup\.demo\.metainfo\.xml|share/doc/(picpopup-demo|libpicpopup1|libpicpopup-dev)/(copyright|changelog\.gz)|share/lintian/overrides/libpicpopup-dev)$' <<<"$installed" || true)
  [[ -z $unexpected ]] || fail "unexpected files installed: $unexpected"
  for f in include/picpopup/PicPopup.h include/picpopup/PicPopupSignals.h \
           lib/cmake/PicPopup/PicPopupConfig.cmake lib/cmake/PicPopup/PicPopupConfigVersion.cmake \
           lib/pkgconfig/picpopup.pc bin/picpopup-demo; do
    [[ -f $prefix/$f ]] || fail "$f was not installed"
  done
  if [[ $kind == shared ]]; then
    [[ -L $prefix/lib/libpicpopup.so.1 && -L $prefix/lib/libpicpopup.so ]] ||
      fail "the links libpicpopup.so.1 and libpicpopup.so were not installed"
    [[ $(readelf -dW "$prefix/lib/libpicpopup.so.1" | sed -nE 's/.*\(SONAME\).*\[(.*)\]/\1/p') == libpicpopup.so.1 ]] ||
      fail "the installed library's SONAME is not libpicpopup.so.1"
    [[ ! -e $prefix/lib/libpicpopup.a ]] || fail "the shared kind installed a static archive too"
    # Only the library's own names leave it: everything it exports is under picpopup::.
    exports=$(nm -DC --defined-only "$prefix/lib/libpicpopup.so.1" | cut -d' ' -f3-)
    outside=$(grep -vE '^((typeinfo|typeinfo name|vtable|VTT|guard variable) for |(non-)?virtual thunk to )?picpopup::' <<<"$exports" || true)
    [[ -z $outside ]] || fail "the shared library exports $(grep -c . <<<"$outside") names outside picpopup::, such as: $(head -n 5 <<<"$outside")"
    echo "the shared library exports $(grep -c . <<<"$exports") names, all under picpopup::"
  else
    [[ ! -e $prefix/lib/libpicpopup.so ]] || fail "the static kind installed a shared library too"
  fi
  ! grep -rn "MyMenu_" "$prefix/include" || fail "the public headers name the demo's handlers"
  # A consumer needs neither Qt's private API nor pkg-config to find the library.
  if grep -rnE 'GuiPrivate|PkgConfig::|pkg_check_modules' "$prefix/lib/cmake/PicPopup"; then
    fail "the installed CMake package needs Qt's private API or pkg-config"
  fi
}

run_example() {
  local bin=$1
  # The example quits itself; the timeout only stops a hung one.
  timeout 120 "$bin" || fail "$bin failed (status $?)"
}

# build_with_pkg_config <prefix> <dir> [pkg-config options]: builds examples/ by hand with the
# flags pkg-config gives for the library installed in <prefix>, and runs it.
build_with_pkg_config() {
  local prefix=$1 dir=$2 cflags libs
  shift 2
  echo "--- pkg-config picpopup $*"
  PKG_CONFIG_PATH=$prefix/lib/pkgconfig pkg-config --exists --print-errors "picpopup >= 1.0" ||
    fail "pkg-config does not find picpopup in $prefix"
  read -r -a cflags <<<"$(PKG_CONFIG_PATH=$prefix/lib/pkgconfig pkg-config "$@" --cflags picpopup Qt6Test)"
  read -r -a libs <<<"$(PKG_CONFIG_PATH=$prefix/lib/pkgconfig pkg-config "$@" --libs picpopup Qt6Test)"
  mkdir -p "$dir"
  g++ -std=c++20 -Wall -Wextra -Werror "${cflags[@]}" -Dmain=example_main -c "$root/examples/main.cpp" \
    -o "$dir/main.o"
  g++ -std=c++20 -Wall -Wextra -Werror "${cflags[@]}" -c "$root/examples/example_test.cpp" \
    -o "$dir/example_test.o"
  # No rpath: the program finds the shared library as an installed program would, by the loader's
  # path, here LD_LIBRARY_PATH.
  g++ "$dir/main.o" "$dir/example_test.o" -o "$dir/example_test" "${libs[@]}"
  LD_LIBRARY_PATH=$prefix/lib run_example "$dir/example_test"
}

install_library shared "$prefix"

# Every installed header compiles on its own.
read -r -a qt_cflags <<<"$(pkg-config --cflags Qt6Widgets)"
for h in $(cd "$prefix/include" && find picpopup -name '*.h' | sort); do
  echo "#include <$h>" | g++ -std=c++20 -fPIC -Wall -Wextra -Werror -fsyntax-only -x c++ \
    -I"$prefix/include" "${qt_cflags[@]}" - || fail "$h does not compile on its own"
done

echo "--- find_package(PicPopup 1.0 REQUIRED)"
cmake -S "$root/examples" -B "$work/find" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/find" -j"$jobs" >/dev/null
run_example "$work/find/example_test"
# CMake gives the program the rpath of the installed library; no other copy of it is linked.
# (The listing is read whole first: grep -q leaving early would fail the pipe under pipefail.)
loaded=$(ldd "$work/find/example_test")
grep -qF "$prefix/lib/libpicpopup.so.1" <<<"$loaded" ||
  fail "the find_package program does not load the installed libpicpopup.so.1: $(grep picpopup <<<"$loaded")"

echo "--- add_subdirectory next to a target named resources"
cmake -S "$root/examples" -B "$work/sub" -DPICPOPUP_SOURCE_DIR="$root" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
cmake --build "$work/sub" -j"$jobs" >/dev/null
run_example "$work/sub/example_test"
built=$(cd "$work/sub" && find . -type f -perm -u+x -name 'picpopup-*' -o -type f -name 'test_*' | sort)
[[ $built == "./picpopup-example" ]] || fail "the subproject built more than the library: $built"
# The program's own sources see PicPopup's public include folder, not its source tree.
example_cmd=$(grep -F '"command"' "$work/sub/compile_commands.json" | grep -F "examples/main.cpp" | head -n 1)
[[ -n $example_cmd ]] || fail "no compile command for examples/main.cpp"
if grep -qE -- "-(I|isystem) ?$root( |/(forms|popup_menu|demo)\b)" <<<"$example_cmd"; then
  fail "the subproject puts its source tree on the program's include path: $example_cmd"
fi
cmake --install "$work/sub" --prefix "$work/sub-prefix" >/dev/null
[[ ! -e $work/sub-prefix ]] || fail "the subproject installed files into the program's prefix: $(find "$work/sub-prefix" -type f)"

build_with_pkg_config "$prefix" "$work/pc"

echo "--- the static archive (-DBUILD_SHARED_LIBS=OFF)"
install_library static "$work/prefix-static"
echo "--- find_package(PicPopup 1.0 REQUIRED), static"
cmake -S "$root/examples" -B "$work/find-static" -DCMAKE_PREFIX_PATH="$work/prefix-static" >/dev/null
cmake --build "$work/find-static" -j"$jobs" >/dev/null
loaded=$(ldd "$work/find-static/example_test")
! grep -q libpicpopup <<<"$loaded" || fail "the static build links a libpicpopup.so"
run_example "$work/find-static/example_test"
build_with_pkg_config "$work/prefix-static" "$work/pc-static"
echo "test_package.sh: the installed shared library (find_package, subproject, pkg-config) and the static archive (find_package, pkg-config) all work"
