#!/usr/bin/env bash
# What a program compiled against the public headers alone sees:
#   - every header compiles on its own, with strict warnings, and with a function-like RGB macro
#     defined first (as some platform headers define one);
#   - the menu's whole interface is usable from them;
#   - nothing of the window class behind the menu is reachable through a PicPopup.
#   check_public_headers.sh [includedir]     (default: the tree's include/)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
inc=${1:-$root/include}
# Qt's own headers as system headers: their warnings are not ours to check.
read -r -a qt <<<"$(pkg-config --cflags Qt6Widgets | sed 's/-I/-isystem /g')"
strict=(-std=c++20 -fPIC -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Werror -fsyntax-only -x c++)
# Each check runs as a job of its own, a few at a time; a failing one leaves a note in $notes.
notes=$(mktemp -d)
trap 'rm -rf "$notes"' EXIT
fail() { echo "check_public_headers: $*" | head -n 25 >"$(mktemp "$notes/fail.XXXXXX")"; }
compile() { g++ "${strict[@]}" -I"$inc" "${qt[@]}" - 2>&1; }
jobs_max=$(( $(nproc) < 8 ? $(nproc) : 8 ))
job() {
  while (( $(jobs -rp | wc -l) >= jobs_max )); do wait -n; done
  "$@" &
}

headers=$(cd "$inc" && find picpopup -name '*.h' | sort)
alone() {
  local h=$1 out
  out=$(printf '#include <%s>\n' "$h" | compile) || fail "$h does not compile on its own: $out"
}
after_macro() {
  local h=$1 out
  out=$(printf '#define RGB(r, g, b) ((r) | ((g) << 8) | ((b) << 16))\n#include <%s>\n' "$h" | compile) ||
    fail "$h does not compile after an RGB macro: $out"
}
for h in $headers; do
  job alone "$h"
  job after_macro "$h"
done

# The interface, as a program uses it.
read -r -d '' use <<'CPP' || true
#include <picpopup/PicPopup.h>
#include <picpopup/PicPopupSignals.h>
#include <QIcon>
#include <QPixmap>
#include <QPoint>
struct Receiver : picpopup::PicPopupEvents {
    void Click(int32_t, QString&) override {}
};
void use(picpopup::PicPopup& m, Receiver& r, picpopup::PicPopupSignals& s)
{
    m.LastMenu = 0;
    m.NbSpaceAfterCaption = 5;
    m.ForeColorOver = (picpopup::RGB)(255, 255, 255);
    m.BackColorOver = picpopup::sys::Highlight;
    m.AddItem(QStringLiteral("Open"), picpopup::LoadPicture(QStringLiteral("open.ico")), QStringLiteral("open"));
    m.AddItem(QStringLiteral("Save"), QIcon());
    m.AddItem(QStringLiteral("-"), QPixmap());
    m.SetItem(0, QStringLiteral("Open ..."));
    m.ShowMenu();
    m.ShowMenu(QPoint(10, 10));
    m.HideMenu();
    const int32_t id = m.hWnd();
    m.ShowOn(id, 1);
    (void)m.isVisible();
    m.BindEvents(&r);
    m.BindEvents(&s);
    m.DestroyMenu();
    picpopup::PicPopup::PreferXWayland();
    try {
        m.ShowMenu();
    } catch (const picpopup::Error& e) {
        (void)e.Number();
    }
}
CPP
interface() {
  local macro=$1 out
  out=$(printf '%s\n%s\n' "$macro" "$use" | compile) || fail "the interface does not compile${macro:+ after an RGB macro}: $out"
}
for macro in '' '#define RGB(r, g, b) ((r) | ((g) << 8) | ((b) << 16))'; do
  job interface "$macro"
done

# What must not compile, each with the reason the compiler must give.
refuse() {
  local what=$1 code=$2 expect=$3 out
  if out=$(printf '#include <picpopup/PicPopup.h>\nvoid f(picpopup::PicPopup& m) { (void)m; %s; }\n' "$code" | compile); then
    fail "$what compiles: $code"
  elif ! grep -qE "$expect" <<<"$out"; then
    fail "$what fails for another reason than expected ($expect): $out"
  fi
}
for member in Show Hide Load Unload Visible IsLoaded Left setLeft Width setCaption ScaleWidth \
              AccessibleCount AccessibleChild Form_Resize ui; do
  job refuse "PicPopup::$member" "m.$member()" "(has no member named|is private within|is protected within).*$member"
done
job refuse "a copy of a menu" "picpopup::PicPopup copy(m)" "use of deleted function"
job refuse "the window class" "picpopup::forms::Form* form = nullptr; (void)form" "forms.{0,3} has not been declared|forms.{0,3} is not a namespace"

# No private type leaks out through the headers.
# (Comments aside: they may say what a private part does.)
for h in "$inc"/picpopup/*.h; do
  # Allowed: PicPopup befriends its own private side, as a class with a private pointer does, and
  # the receiver befriends PicPopup, a public class.
  own='^[0-9]+: *friend class PicPopup;$'
  [[ $h == */PicPopup.h ]] && own='^[0-9]+: *friend class PicPopup(Private)?;$'
  if sed -E 's|//.*$||' "$h" | grep -nE '\bforms::|FormWindow|DisplayList|DeviceGrid|\bControl\b|friend class' |
     grep -vE "$own"; then
    fail "$h names a private type"
  fi
done

wait
if compgen -G "$notes/fail.*" >/dev/null; then
  cat "$notes"/fail.* >&2
  exit 1
fi
echo "check_public_headers: $(wc -w <<<"$headers") headers compile alone and after an RGB macro; the interface compiles; nothing else is reachable"
