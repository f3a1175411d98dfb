#include "forms/Label_p.h"

#include "forms/DeviceGrid_p.h"
#include <picpopup/forms/Screen.h>

#include <QPainter>
#include <cmath>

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
    Measure();
    if (autoSize_)
        Fit();
    Invalidate();
}

void Label::Paint(QPainter& painter, const DeviceGrid& grid) const
{
    const QRect r = PixelRect();
    const QRect device = grid.Device(r);
    if (backStyle_ == Opaque)
        grid.Fill(painter, device, ResolveColor(backColor_));
    if (caption_.isEmpty())
        return;
    const QColor fore = ResolveColor(foreColor_);
    if (font_->IsFrameGlyphFont()) {
        // "c" is the upper and left edge of a raised square, "d" the lower and right edge, each
        // edge as many device pixels thick as the other three, inside the label.
        const int cell = font_->GlyphCellPixels();
        const QRect box = grid.Device(QRect(r.topLeft(), QSize(cell, cell)));
        const int t = grid.LinePixels();
        const int x0 = box.left(), y0 = box.top(), x1 = box.left() + box.width(), y1 = box.top() + box.height();
        for (QChar ch : caption_) {
            if (ch == QLatin1Char('c')) {
                grid.Fill(painter, QRect(x0, y0, x1 - t - x0, t) & device, fore);
                grid.Fill(painter, QRect(x0, y0, t, y1 - t - y0) & device, fore);
            } else if (ch == QLatin1Char('d')) {
                grid.Fill(painter, QRect(x0, y1 - t, x1 - x0, t) & device, fore);
                grid.Fill(painter, QRect(x1 - t, y0, t, y1 - y0) & device, fore);
            }
        }
        return;
    }
    // A caption longer or taller than the label is cut at its edge. At a fractional scale the
    // glyphs' antialiased edges may reach a device pixel past the advance: the clip keeps them
    // inside the label too, where a repaint of the label reaches.
    const QRectF area = grid.Logical(device);
    const bool clip = textPixels_ > r.width() || font_->Metrics().height() > r.height()
                      || grid.Ratio() != std::floor(grid.Ratio());
    if (clip) {
        painter.save();
        painter.setClipRect(area, Qt::IntersectClip);
    }
    painter.setFont(font_->QtFont());
    painter.setPen(fore);
    painter.drawText(QPointF(area.left(), area.top() + font_->Metrics().ascent()), caption_);
    if (clip)
        painter.restore();
}

}  // namespace forms
