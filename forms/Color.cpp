#include <picpopup/forms/Color.h>

#include <QGuiApplication>
#include <QPalette>

namespace forms {

namespace {

QColor FromPalette(int index)
{
    const QPalette pal = QGuiApplication::palette();
    switch (index) {
    case 0: return pal.color(QPalette::Mid);
    case 1: return pal.color(QPalette::Shadow);
    case 2: return pal.color(QPalette::Active, QPalette::Highlight);
    case 3: return pal.color(QPalette::Inactive, QPalette::Highlight);
    case 4: return pal.color(QPalette::Button);
    case 5: return pal.color(QPalette::Base);
    case 6: return pal.color(QPalette::Shadow);
    case 7: return pal.color(QPalette::ButtonText);
    case 8: return pal.color(QPalette::Text);
    case 9: return pal.color(QPalette::Active, QPalette::HighlightedText);
    case 10:
    case 11: return pal.color(QPalette::Mid);
    case 12: return pal.color(QPalette::Dark);
    case 13: return pal.color(QPalette::Active, QPalette::Highlight);
    case 14: return pal.color(QPalette::Active, QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Button);
    case 16: return pal.color(QPalette::Dark);
    case 17: return pal.color(QPalette::Disabled, QPalette::Text);
    case 18: return pal.color(QPalette::ButtonText);
    case 19: return pal.color(QPalette::Inactive, QPalette::HighlightedText);
    case 20: return pal.color(QPalette::Light);
    case 21: return pal.color(QPalette::Shadow);
    case 22: return pal.color(QPalette::Midlight);
    case 23: return pal.color(QPalette::ToolTipText);
    case 24: return pal.color(QPalette::ToolTipBase);
    default: return pal.color(QPalette::Window);
    }
}

}  // namespace

QColor ResolveColor(ColorValue v)
{
    const auto u = static_cast<uint32_t>(v);
    if (IsSystemColor(v))
        return FromPalette(static_cast<int>(u & 0xFF));
    return QColor(int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF));
}

}  // namespace forms
