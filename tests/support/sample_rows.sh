# shellcheck shell=bash
# The sample menu's rows as the window tests of every desktop point at them; sourced by
# tests/window/lib.sh and tests/wayland/lib.sh.

# Client-area y of each row of the sample menu (New, Open ..., Save, Save as ..., Exit).
MENU_ROW_TOP=(0 19 38 57 86)

# row_spot <row> <part>: a menu client pixel on a row of the sample menu, "x y":
# its caption label, its icon, or its strip (the 4 px above the caption label,
# which belong to the row too).
row_spot() {
  local top=${MENU_ROW_TOP[$1]}
  case $2 in
    caption) echo "40 $(( top + 10 ))" ;;
    icon) echo "8 $(( top + 8 ))" ;;
    strip) echo "40 $(( top + 1 ))" ;;
    *) fail "row_spot: unknown part '$2'" ;;
  esac
}
