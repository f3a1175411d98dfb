/*
 * Turns a ColorValue into a QColor. A system colour carries an index in its low byte, which picks
 * a palette group and role from a table; other values carry red, green and blue in their three low
 * bytes. CheckColor is a separate test that raises an error for a value naming no colour;
 * ResolveColor does not call it.
 */
#include <picpopup/Color.h>
#include <picpopup/Error.h>
#include <picpopup/forms/Color.h>
#include <picpopup/forms/Error.h>

#include <QGuiApplication>
#include <QPalette>

#include <iterator>

namespace picpopup::forms {

namespace {

// Where each system colour comes from in the application palette, in the order of the indexes
// (the group is the palette's current one unless a colour names its own).
struct SystemRole {
    // Read only by the order check below; the lookup itself goes by position and uses the group
    // and role.
    ColorValue colour;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

constexpr SystemRole kSystemRoles[] = {
    {sys::ScrollBar, QPalette::Current, QPalette::Mid},
    {sys::Desktop, QPalette::Current, QPalette::Shadow},
    {sys::ActiveTitle, QPalette::Active, QPalette::Highlight},
    {sys::InactiveTitle, QPalette::Inactive, QPalette::Highlight},
    {sys::MenuBar, QPalette::Current, QPalette::Button},
    {sys::Window, QPalette::Current, QPalette::Base},
    {sys::WindowFrame, QPalette::Current, QPalette::Shadow},
    {sys::MenuText, QPalette::Current, QPalette::ButtonText},
    {sys::WindowText, QPalette::Current, QPalette::Text},
    {sys::TitleText, QPalette::Active, QPalette::HighlightedText},
    {sys::ActiveBorder, QPalette::Current, QPalette::Mid},
    {sys::InactiveBorder, QPalette::Current, QPalette::Mid},
    {sys::AppWorkspace, QPalette::Current, QPalette::Dark},
    {sys::Highlight, QPalette::Active, QPalette::Highlight},
    {sys::HighlightText, QPalette::Active, QPalette::HighlightedText},
    {sys::ButtonFace, QPalette::Current, QPalette::Button},
    {sys::ButtonShadow, QPalette::Current, QPalette::Dark},
    {sys::GrayText, QPalette::Disabled, QPalette::Text},
    {sys::ButtonText, QPalette::Current, QPalette::ButtonText},
    {sys::InactiveTitleText, QPalette::Inactive, QPalette::HighlightedText},
    {sys::Highlight3D, QPalette::Current, QPalette::Light},
    {sys::DarkShadow3D, QPalette::Current, QPalette::Shadow},
    {sys::Light3D, QPalette::Current, QPalette::Midlight},
    {sys::InfoText, QPalette::Current, QPalette::ToolTipText},
    {sys::InfoBackground, QPalette::Current, QPalette::ToolTipBase},
};

// Each entry stands at its own index, so a colour's index finds its entry.
constexpr bool InIndexOrder()
{
    for (size_t i = 0; i < std::size(kSystemRoles); ++i)
        if (kSystemRoles[i].colour != SystemColor(static_cast<int>(i)))
            return false;
    return true;
}
// A row moved or left out of the middle stops the build. A row missing at the end does not: its
// index then takes the fallback in FromPalette.
static_assert(InIndexOrder());

QColor FromPalette(int index)
{
    // The palette is fetched on each call, so a changed palette takes effect the next time a
    // colour is resolved.
    const QPalette pal = QGuiApplication::palette();
    // The table has 25 rows, so indexes from 25 up get the plain window colour instead of reading
    // past its end.
    if (index < 0 || static_cast<size_t>(index) >= std::size(kSystemRoles))
        return pal.color(QPalette::Window);
    const SystemRole& r = kSystemRoles[index];
    return pal.color(r.group, r.role);
}

}  // namespace

void CheckColor(ColorValue v)
{
    if (!NamesColor(v))
        Raise(ErrInvalidPropertyValue);
}

QColor ResolveColor(ColorValue v)
{
    const auto u = static_cast<uint32_t>(v);
    if (IsSystemColor(v))
        return FromPalette(static_cast<int>(u & 0xFF));
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF));
}

}  // namespace picpopup::forms
