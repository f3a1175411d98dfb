#pragma once

#include <cstdint>

namespace picpopup {

// A colour value: RGB with red in the low byte, or 0x800000nn naming system colour nn, which is
// looked up each time it is painted so that a palette change shows at the next repaint.
using ColorValue = int32_t;

constexpr ColorValue SystemColor(int index)
{
    return static_cast<ColorValue>(0x80000000u | static_cast<uint32_t>(index & 0xFF));
}

namespace sys {
inline constexpr ColorValue ScrollBar = SystemColor(0);
inline constexpr ColorValue Desktop = SystemColor(1);
inline constexpr ColorValue ActiveTitle = SystemColor(2);
inline constexpr ColorValue InactiveTitle = SystemColor(3);
inline constexpr ColorValue MenuBar = SystemColor(4);
inline constexpr ColorValue Window = SystemColor(5);
inline constexpr ColorValue WindowFrame = SystemColor(6);
inline constexpr ColorValue MenuText = SystemColor(7);
inline constexpr ColorValue WindowText = SystemColor(8);
inline constexpr ColorValue TitleText = SystemColor(9);
inline constexpr ColorValue ActiveBorder = SystemColor(10);
inline constexpr ColorValue InactiveBorder = SystemColor(11);
inline constexpr ColorValue AppWorkspace = SystemColor(12);
inline constexpr ColorValue Highlight = SystemColor(13);
inline constexpr ColorValue HighlightText = SystemColor(14);
inline constexpr ColorValue ButtonFace = SystemColor(15);
inline constexpr ColorValue ButtonShadow = SystemColor(16);
inline constexpr ColorValue GrayText = SystemColor(17);
inline constexpr ColorValue ButtonText = SystemColor(18);
inline constexpr ColorValue InactiveTitleText = SystemColor(19);
inline constexpr ColorValue Highlight3D = SystemColor(20);
inline constexpr ColorValue DarkShadow3D = SystemColor(21);
inline constexpr ColorValue Light3D = SystemColor(22);
inline constexpr ColorValue InfoText = SystemColor(23);
inline constexpr ColorValue InfoBackground = SystemColor(24);
}  // namespace sys

constexpr bool IsSystemColor(ColorValue v) { return (static_cast<uint32_t>(v) & 0x80000000u) != 0; }

// A value names a colour if it is RGB (0x00BBGGRR) or one of the 25 system colours
// (0x80000000..0x80000018). Every other value (0x80000019, 0x01000000, 0xFFFFFFFF, ...) names
// none: a colour setter refuses it with ErrInvalidPropertyValue (Error.h) and keeps the colour
// it had, so nothing is painted in a colour nobody chose without a word.
constexpr bool NamesColor(ColorValue v)
{
    const auto u = static_cast<uint32_t>(v);
    return u <= 0x00FFFFFFu || (u >= 0x80000000u && u <= 0x80000018u);
}
// In parentheses, so that a function-like RGB macro defined before this header (as some platform
// headers do) leaves the declaration alone; call it as (picpopup::RGB)(r, g, b) there.
constexpr ColorValue(RGB)(int r, int g, int b)
{
    return static_cast<ColorValue>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

}  // namespace picpopup
