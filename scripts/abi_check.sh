#!/usr/bin/env bash
# The shared library's ABI against the one this release promised, recorded in abi/:
#   scripts/abi_check.sh [builddir]            (default: build/, which must have debug info)
#   scripts/abi_check.sh --update [builddir]   records the library as it is now, after a
#                                              deliberate change: the ABI dump and the Debian
#                                              symbols list (packaging/debian/libpicpopup1.symbols)
# The dump (abidw) holds the types and functions the public headers declare, include/picpopup/.
# The check fails when abidiff reports a change other than an addition (a function or variable
# gone, a type or a virtual table laid out anew, a changed signature) while the SONAME is the
# same. With a new SONAME the old dump no longer applies: record the new one. Additions pass,
# and are listed; the Debian package's build stops until they are recorded.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
update=false
if [[ ${1:-} == --update ]]; then
  update=true
  shift
fi
build=${1:-$root/build}
headers=$root/include/picpopup
fail() { echo "abi_check.sh: $*" >&2; exit 1; }

lib=$build/libpicpopup.so.1
[[ -e $lib ]] || fail "no $lib: build the shared library first (scripts/build.sh build)"
# (Each listing is read whole first: grep -q leaving early would fail the pipe under pipefail.)
sections=$(readelf -SW "$lib")
grep -q '\.debug_info' <<<"$sections" ||
  fail "$lib has no debug info; abidw needs it (the RelWithDebInfo build of scripts/build.sh has it)"
soname=$(readelf -dW "$lib" | sed -nE 's/.*\(SONAME\).*\[(.*)\]/\1/p')
[[ -n $soname ]] || fail "$lib has no SONAME"
recorded=$root/abi/$soname.abi
symbols=$root/packaging/debian/libpicpopup${soname#libpicpopup.so.}.symbols
version=$(sed -nE 's/^project\(PicPopup VERSION ([0-9.]+).*/\1/p' "$root/CMakeLists.txt")

work=$(mktemp -d "${TMPDIR:-/tmp}/picpopup-abi.XXXXXX")
trap 'rm -rf "$work"' EXIT
# What the exported functions and variables reach, without locations or build folders, and with
# the sources' paths relative to the checkout: the dump is the same whichever checkout built it.
abidw --headers-dir "$headers" --drop-private-types --exported-interfaces-only --no-show-locs \
  --no-corpus-path --no-comp-dir-path --out-file "$work/dump.abi" "$lib"
sed "s|path='$root/|path='|g" "$work/dump.abi" >"$work/now.abi"

if $update; then
  mkdir -p "$root/abi"
  cp "$work/now.abi" "$recorded"
  # Debian's symbols file, as demangled C++ patterns (c++) that dpkg-gensymbols matches against
  # the library: a symbol keeps the version it first appeared in, a new one gets this version.
  dpkg-gensymbols -p"libpicpopup${soname#libpicpopup.so.}" -v"$version" -e"$lib" -O"$work/raw.symbols" >/dev/null 2>&1
  grep '^ ' "$work/raw.symbols" | sed -E 's/^ ([^@]+)@([^ ]+) .*/\1\t\2/' >"$work/names"
  cut -f1 "$work/names" | c++filt >"$work/demangled"
  {
    head -n 1 "$work/raw.symbols"
    echo "* Build-Depends-Package: libpicpopup-dev"
    paste "$work/names" "$work/demangled" | while IFS=$'\t' read -r mangled where plain; do
      if [[ $plain == "$mangled" ]]; then
        line="$mangled@$where"
      else
        line="(c++)\"$plain@$where\""
      fi
      since=$version
      if [[ -f $symbols ]]; then
        old=$(grep -F " $line " "$symbols" | head -n 1 || true)
        [[ -n $old ]] && since=${old##* }
      fi
      echo " $line $since"
    done | LC_ALL=C sort
  } >"$work/symbols"
  cp "$work/symbols" "$symbols"
  echo "abi_check.sh: recorded $soname's ABI in ${recorded#"$root"/} and its symbols in ${symbols#"$root"/}"
  exit 0
fi

[[ -f $recorded ]] || fail "no recorded ABI for $soname (${recorded#"$root"/}): a new SONAME? record it with --update"
recorded_soname=$(sed -nE "s/.*<abi-corpus [^>]*soname='([^']*)'.*/\1/p" "$recorded")
if [[ $recorded_soname != "$soname" ]]; then
  fail "${recorded#"$root"/} records $recorded_soname, the library is $soname"
fi

# Everything but additions: abidiff's status has bit 4 for a change and bit 8 for one it knows
# to break programs; without the additions, either is a break here.
rc=0
abidiff --no-added-syms "$recorded" "$work/now.abi" >"$work/report" 2>&1 || rc=$?
if (( rc & 3 )); then
  cat "$work/report" >&2
  fail "abidiff could not compare (status $rc)"
fi
if (( rc & 12 )); then
  cat "$work/report"
  fail "$soname's ABI changed incompatibly (abidiff status $rc) and its SONAME did not: keep the ABI, or give the library a new SONAME (VERSION's major number) and record it with --update"
fi
rc=0
abidiff "$recorded" "$work/now.abi" >"$work/report" 2>&1 || rc=$?
if (( rc & 4 )); then
  cat "$work/report"
  echo "abi_check.sh: $soname adds to its ABI (compatible); record it with --update"
fi
echo "abi_check.sh: $soname keeps the ABI recorded in ${recorded#"$root"/}"
