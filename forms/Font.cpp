#include "Font.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace forms {

namespace {

QFont MakeQtFont(const QString& name, double points, int weight)
{
    QFont f(name);
    f.setPointSizeF(points);
    // Windows weights (100..900) map to Qt's scale one to one in Qt 6.
    f.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    f.setStyleHint(QFont::SansSerif);
    return f;
}

}  // namespace

FontData::FontData(const QString& name, double points, int weight, int charset)
    : name_(name), points_(points), weight_(weight), charset_(charset),
      frameGlyphs_(name.compare(QLatin1String("Marlett"), Qt::CaseInsensitive) == 0),
      font_(MakeQtFont(frameGlyphs_ ? QStringLiteral("Sans Serif") : name, points, weight)),
      metrics_(font_)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    glyphCell_ = static_cast<int>(std::lround(points * dpi / 72.0));
}

Font MakeFont(const QString& name, double points, int weight, int charset)
{
    return std::make_shared<const FontData>(name, points, weight, charset);
}

Font DefaultFont()
{
    // Weak, so the font dies with the last control that uses it and never outlives the
    // application object; while any form lives, every caller shares one object.
    static std::weak_ptr<const FontData> shared;
    Font font = shared.lock();
    if (!font) {
        font = MakeFont(QStringLiteral("Sans Serif"), 8.0);
        shared = font;
    }
    return font;
}

}  // namespace forms
