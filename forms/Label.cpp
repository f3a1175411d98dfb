#include "Label.h"

#include "Screen.h"

#include <QPainter>

namespace forms {

Label::Label(DisplayList& list, int16_t index, Font font) : BoxControl(list, index), font_(std::move(font))
{
    GeometryChanged();
}

Label::Label(const Label& model, int16_t index)
    : BoxControl(model, index), caption_(model.caption_), tag_(model.tag_), font_(model.font_),
      textPixels_(model.textPixels_),
      backColor_(model.backColor_), foreColor_(model.foreColor_), backStyle_(model.backStyle_),
      autoSize_(model.autoSize_)
{
    GeometryChanged();
}

void Label::setCaption(const QString& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    Measure();
    if (autoSize_)
        Fit();
    Invalidate();
}

void Label::Measure()
{
    textPixels_ = font_->IsFrameGlyphFont() ? font_->GlyphCellPixels() : font_->TextWidth(caption_);
}

void Label::ChangeAutoSize(bool on)
{
    autoSize_ = on;
    if (autoSize_)
        Fit();
}

// One line of the caption in the label's font; a frame glyph label is one glyph cell square.
void Label::Fit()
{
    if (font_->IsFrameGlyphFont()) {
        const int cell = caption_.isEmpty() ? 0 : font_->GlyphCellPixels();
        Resize(PixelsToTwipsX(cell), PixelsToTwipsY(cell));
    } else {
        Resize(PixelsToTwipsX(textPixels_), PixelsToTwipsY(font_->Metrics().height()));
    }
}

void Label::setBackColor(ColorValue v)
{
    CheckColor(v);
    if (v == backColor_)
        return;
    backColor_ = v;
    if (backStyle_ == Opaque)
        Invalidate();
}

void Label::setForeColor(ColorValue v)
{
    CheckColor(v);
    if (v == foreColor_)
        return;
    foreColor_ = v;
    Invalidate();
}

void Label::setBackStyle(int16_t v)
{
    if (v == backStyle_)
        return;
    backStyle_ = v;
    Invalidate();
}

void Label::setFont(Font font)
{
    if (!font || font == font_)
        return;
    font_ = std::move(font);
    Measure();
    if (autoSize_)
        Fit();
    Invalidate();
}

void Label::Paint(QPainter& painter) const
{
    const QRect r = PixelRect();
    if (backStyle_ == Opaque)
        painter.fillRect(r, ResolveColor(backColor_));
    if (caption_.isEmpty())
        return;
    const QColor fore = ResolveColor(foreColor_);
    if (font_->IsFrameGlyphFont()) {
        // "c" is the upper and left edge of a raised square, "d" the lower and right edge.
        const int cell = font_->GlyphCellPixels();
        const int x0 = r.left(), y0 = r.top(), x1 = x0 + cell - 1, y1 = y0 + cell - 1;
        painter.setPen(fore);
        for (QChar ch : caption_) {
            if (ch == QLatin1Char('c')) {
                painter.drawLine(x0, y0, x1 - 1, y0);
                painter.drawLine(x0, y0, x0, y1 - 1);
            } else if (ch == QLatin1Char('d')) {
                painter.drawLine(x0, y1, x1, y1);
                painter.drawLine(x1, y0, x1, y1);
            }
        }
        return;
    }
    const bool clip = textPixels_ > r.width() || font_->Metrics().height() > r.height();
    if (clip) {
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
    }
    painter.setFont(font_->QtFont());
    painter.setPen(fore);
    // Only what can show is laid out: a caption of a million characters in a window at most a
    // screen wide paints at the cost of the part inside the clip.
    const QRect clipRect = painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() & r : r;
    const qsizetype shown = font_->VisiblePrefix(caption_, clipRect.right() - r.left() + 1);
    if (shown >= caption_.size())
        painter.drawText(QPoint(r.left(), r.top() + font_->Metrics().ascent()), caption_);
    else
        painter.drawText(QPoint(r.left(), r.top() + font_->Metrics().ascent()), caption_.first(shown));
    if (clip)
        painter.restore();
}

}  // namespace forms
