#!/usr/bin/env bash
# The library as another program takes it up: installs PicPopup into a temporary prefix, checks
# what the installed tree holds, then builds examples/ three ways and runs its click test on the
# offscreen platform each time:
#   1. find_package(PicPopup 1.0 REQUIRED) against the installed package;
#   2. add_subdirectory of this source tree, next to a target of the program's named `resources`
#      (and checks the subproject built only the library and installs nothing);
#   3. pkg-config picpopup, compiling by hand.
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

echo "--- install into $prefix"
cmake -S "$root" -B "$work/lib" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DPICPOPUP_BUILD_TESTS=OFF -DPICPOPUP_BUILD_BENCH=OFF >/dev/null
cmake --build "$work/lib" -j"$jobs" >/dev/null
cmake --install "$work/lib" >/dev/null

# Only public headers, the archives, the CMake and pkg-config files, the demo and its desktop files.
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
echo "$installed"
unexpected=$(grep -vE '^(include/picpopup/(forms/)?[A-Za-z]+\.h|lib/libpicpopup(_forms)?\.a|lib/cmake/PicPopup/PicPopup(Config|ConfigVersion|Targets|Targets-[a-z]+)\.cmake|lib/pkgconfig/picpopup\.pc|bin/picpopup-demo|share/applications/picpopup-demo\.desktop|share/icons/hicolor/([0-9]+x[0-9]+/apps/picpopup\.png|scalable/apps/picpopup\.svg)|share/man/man1/picpopup-demo\.1\.gz|share/metainfo/org\.picpopup\.demo\.metainfo\.xml|share/doc/(picpopup-demo|libpicpopup-dev)/(copyright|changelog\.gz)|share/lintian/overrides/libpicpopup-dev)$' <<<"$installed" || true)
[[ -z $unexpected ]] || fail "unexpected files installed: $unexpected"
for f in include/picpopup/PicPopup.h include/picpopup/PicPopupSignals.h lib/libpicpopup.a \
         lib/cmake/PicPopup/PicPopupConfig.cmake lib/cmake/PicPopup/PicPopupConfigVersion.cmake \
         lib/pkgconfig/picpopup.pc bin/picpopup-demo; do
  [[ -f $prefix/$f ]] || fail "$f was not installed"
done
! grep -rn "MyMenu_" "$prefix/include" || fail "the public headers name the demo's handlers"

run_example() {
  local bin=$1
  # The example quits itself; the timeout only stops a hung one.
  timeout 120 "$bin" || fail "$bin failed (status $?)"
}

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

echo "--- pkg-config picpopup"
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
pkg-config --exists --print-errors "picpopup >= 1.0" || fail "pkg-config does not find picpopup"
read -r -a cflags <<<"$(pkg-config --cflags picpopup Qt6Test)"
read -r -a libs <<<"$(pkg-config --libs picpopup Qt6Test)"
mkdir -p "$work/pc"
g++ -std=c++20 -Wall -Wextra -Werror "${cflags[@]}" -Dmain=example_main -c "$root/examples/main.cpp" \
  -o "$work/pc/main.o"
g++ -std=c++20 -Wall -Wextra -Werror "${cflags[@]}" -c "$root/examples/example_test.cpp" \
  -o "$work/pc/example_test.o"
g++ "$work/pc/main.o" "$work/pc/example_test.o" -o "$work/pc/example_test" "${libs[@]}"
run_example "$work/pc/example_test"
echo "test_package.sh: the installed package, the subproject and pkg-config all work"
