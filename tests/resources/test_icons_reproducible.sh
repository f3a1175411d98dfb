#!/usr/bin/env bash
# resources/make_icons.py draws the same bytes again: every icon file it writes equals the one
# checked in. Skips (77) where its tools, rsvg-convert and ImageMagick, are not installed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
for tool in rsvg-convert /usr/bin/convert python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool not found (scripts/deps.sh test)"; exit 77; }
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
python3 "$root/resources/make_icons.py" "$out" >/dev/null
n=0
for f in "$out"/*; do
  name=$(basename "$f")
  cmp -s "$f" "$root/resources/icons/$name" || { echo "FAIL: $name differs from resources/icons/$name"; exit 1; }
  n=$((n + 1))
done
(( n >= 15 )) || { echo "FAIL: make_icons.py wrote only $n files"; exit 1; }
echo "PASS: make_icons.py wrote the $n checked-in icon files again, byte for byte"
