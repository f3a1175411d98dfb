#include "Label.h"

#include "Screen.h"

#include <QPainter>

namespace forms {

Label::Label(DisplayList& list, int16_t index, Font font) : Control(list, index), font_(std::move(font))
{
    GeometryChanged();
}

Label::Label(const Label& model, int16_t index)
    : Control(model, index), caption_(model.caption_), tag_(model.tag_), font_(model.font_), left_(model.left_),
      top_(model.top_), width_(model.width_), height_(model.height_), textPixels_(model.textPixels_),
      backColor_(model.backColor_), foreColor_(model.foreColor_), backStyle_(model.backStyle_),
      autoSize_(model.autoSize_)
{
    GeometryChanged();
}

QRect Label::ComputePixelRect() const
{
    return TwipsToPixels(left_, top_, width_, height_);
}

void Label::setLeft(float v)
{
    if (v == left_)
        return;
    left_ = v;
    GeometryChanged();
}

void Label::setTop(float v)
{
    if (v == top_)
        return;
    top_ = v;
    GeometryChanged();
}

void Label::setWidth(float v)
{
    if (v == width_)
        return;
    width_ = v;
    GeometryChanged();
}

void Label::setHeight(float v)
{
    if (v == height_)
        return;
    height_ = v;
    GeometryChanged();
}

void Label::Move(float left, float top, float width, float height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    GeometryChanged();
}

void Label::setCaption(const QString& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    textPixels_ = font_->IsFrameGlyphFont() ? font_->GlyphCellPixels() : font_->Metrics().horizontalAdvance(caption_);
    if (autoSize_)
        Fit();
    Invalidate();
}

void Label::setAutoSize(bool on)
{
    if (on == autoSize_)
        return;
    autoSize_ = on;
    if (autoSize_)
        Fit();
}

// One line of the caption in the label's font; a frame glyph label is one glyph cell square.
void Label::Fit()
{
    const double tx = Screen::TwipsPerPixelX();
    const double ty = Screen::TwipsPerPixelY();
    if (font_->IsFrameGlyphFont()) {
        const int cell = caption_.isEmpty() ? 0 : font_->GlyphCellPixels();
        width_ = static_cast<float>(cell * tx);
        height_ = static_cast<float>(cell * ty);
    } else {
        width_ = static_cast<float>(textPixels_ * tx);
        height_ = static_cast<float>(font_->Metrics().height() * ty);
    }
    GeometryChanged();
}

void Label::setBackColor(ColorValue v)
{
    if (v == backColor_)
        return;
    backColor_ = v;
    if (backStyle_ == Opaque)
        Invalidate();
}

void Label::setForeColor(ColorValue v)
{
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
    textPixels_ = font_->IsFrameGlyphFont() ? font_->GlyphCellPixels() : font_->Metrics().horizontalAdvance(caption_);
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
    painter.drawText(QPoint(r.left(), r.top() + font_->Metrics().ascent()), caption_);
    if (clip)
        painter.restore();
}

}  // namespace forms
