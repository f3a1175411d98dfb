#include "forms/DeviceGrid_p.h"
#include "forms/FrameGlyphFont_p.h"
#include "forms/Session_p.h"

#include <picpopup/forms/Font.h>

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace picpopup::forms {

namespace {

QFont MakeQtFont(const QString& name, double points, int weight)
{
    QFont f(name);
    f.setPointSizeF(points);
    // Windows weights (100..900) map to Qt's scale one to one in Qt 6.
    f.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    // Without shaping and kerning, Latin text is laid out as the sum of its characters'
    // advances: a caption is measured from a table instead of by the text engine, and the
    // painted text takes exactly the measured width.
    f.setStyleStrategy(QFont::PreferNoShaping);
    f.setKerning(false);
    return f;
}

}  // namespace

FontData::FontData(const QString& name, double points, int weight, int charset)
    : FontData(name, name, points, weight, charset)
{
}

FontData::FontData(const QString& name, const QString& family, double points, int weight, int charset)
    : name_(name), points_(points), weight_(weight), charset_(charset), font_(MakeQtFont(family, points, weight)),
      metrics_(font_), metricsF_(font_)
{
}

qreal FontData::TableAdvance(char16_t u) const
{
    // Controls, the soft hyphen, combining marks and other scripts: the text engine decides.
    if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0xAD || u >= advances_.size())
        return -1;
    qreal& advance = advances_[u];
    if (advance == 0)
        advance = metricsF_.horizontalAdvance(QChar(u));
    return advance;
}

QString Padded(int32_t before, const QString& text, int32_t after)
{
    QString padded(before + text.size() + after, QLatin1Char(' '));
    std::copy(text.begin(), text.end(), padded.begin() + before);
    return padded;
}

bool FontData::AddTableAdvances(const QString& text, qreal& width) const
{
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // Only characters the table covers are ever stored in it: a stored advance needs no
        // other check.
        qreal advance = u < advances_.size() ? advances_[u] : 0;
        if (advance <= 0 && (advance = TableAdvance(u)) < 0)
            return false;
        width += advance;
    }
    return true;
}

int FontData::TextWidth(const QString& text) const
{
    // A character the table does not cover: the text engine decides, for the whole text, since
    // it may shape, reorder or cut it as a whole.
    qreal width = 0;
    return AddTableAdvances(text, width) ? qRound(width) : metrics_.horizontalAdvance(text);
}

// What TextWidth adds up over the padded caption, in the same order, so the same sum.
int FontData::PaddedCaptionPixels(const QString& caption, int32_t before, int32_t after) const
{
    const qreal space = TableAdvance(u' ');
    qreal width = 0;
    for (int32_t i = 0; i < before; ++i)
        width += space;
    if (!AddTableAdvances(caption, width))
        return metrics_.horizontalAdvance(Padded(before, caption, after));
    for (int32_t i = 0; i < after; ++i)
        width += space;
    return qRound(width);
}

qsizetype FontData::VisiblePrefix(const QString& text, int pixels) const
{
    const qsizetype n = text.size();
    qreal width = 0;
    qsizetype i = 0;
    for (; i < n; ++i) {
        const qreal advance = TableAdvance(text[i].unicode());
        if (advance < 0)
            break;
        width += advance;
        if (width > pixels)
            return i + 1;
    }
    if (i == n)
        return n;
    // The text engine from here: a prefix twice as long each time until it covers the pixels.
    const auto cut = [&](qsizetype k) {
        while (k < n && (text[k].isLowSurrogate() || text[k].isMark()))
            ++k;
        return k;
    };
    for (qsizetype k = cut(std::max<qsizetype>(i + 64, 2 * (pixels + 1)));; k = cut(2 * k)) {
        if (k >= n || metricsF_.horizontalAdvance(text.first(k)) > pixels)
            return std::min(k, n);
    }
}

int FontData::LineHeight() const
{
    if (lineHeight_ < 0)
        lineHeight_ = metrics_.height();
    return lineHeight_;
}

// One line of the caption.
QSize FontData::FitPixels(bool, int captionPixels) const
{
    return QSize(captionPixels, LineHeight());
}

void FontData::DrawCaption(QPainter& painter, const DeviceGrid& grid, const QRect& label, const QString& caption,
                           int captionPixels, const QColor& fore) const
{
    // A caption longer or taller than the label is cut at its edge. At a fractional scale the
    // glyphs' antialiased edges may reach a device pixel past the advance: the clip keeps them
    // inside the label too, where a repaint of the label reaches.
    const QRectF area = grid.Logical(grid.Device(label));
    const bool clip = captionPixels > label.width() || LineHeight() > label.height()
                      || grid.Ratio() != std::floor(grid.Ratio());
    if (clip) {
        painter.save();
        painter.setClipRect(area, Qt::IntersectClip);
    }
    painter.setFont(font_);
    painter.setPen(fore);
    // Only what can show is laid out: a caption of a million characters in a window at most a
    // screen wide paints at the cost of the part inside the clip (and a glyph past it, for an
    // antialiased edge that reaches back in). A caption whose measured advance fits is all of it.
    const QRect clipRect = painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() & label : label;
    const int visible = clipRect.right() - label.left() + 2;
    const qsizetype shown = captionPixels <= visible ? caption.size() : VisiblePrefix(caption, visible);
    painter.drawText(QPointF(area.left(), area.top() + metrics_.ascent()),
                     shown >= caption.size() ? caption : caption.first(shown));
    if (clip)
        painter.restore();
}

Font MakeFont(const QString& name, double points, int weight, int charset)
{
    if (FrameGlyphFont::IsNamed(name))
        return std::make_shared<const FrameGlyphFont>(name, points, weight, charset);
    return std::make_shared<const FontData>(name, points, weight, charset);
}

Font DefaultFont()
{
    // Weak, so the font dies with the last control that uses it and never outlives the
    // application object; while any form lives, every caller shares one object.
    std::weak_ptr<const FontData>& shared = Session::Get().defaultFont;
    Font font = shared.lock();
    if (!font) {
        font = MakeFont(QStringLiteral("Sans Serif"), 8.0);
        shared = font;
    }
    return font;
}

}  // namespace picpopup::forms
