#include "forms/DeviceGrid_p.h"

#include <picpopup/forms/Color.h>
#include <picpopup/forms/Label.h>
#include <picpopup/forms/Screen.h>

namespace picpopup::forms {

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
    CaptionChanged();
}

void Label::setCaption(QString&& caption)
{
    if (caption == caption_)
        return;
    caption_ = std::move(caption);
    CaptionChanged();
}

void Label::CaptionChanged()
{
    Measure();
    if (autoSize_)
        Fit();
    Invalidate();
}

void Label::Measure()
{
    textPixels_ = font_->CaptionPixels(caption_);
}

void Label::ChangeAutoSize(bool on)
{
    autoSize_ = on;
    if (autoSize_)
        Fit();
}

void Label::Fit()
{
    const QSize size = font_->FitPixels(caption_, textPixels_);
    Resize(PixelsToTwipsX(size.width()), PixelsToTwipsY(size.height()));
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

void Label::Paint(QPainter& painter, const DeviceGrid& grid) const
{
    const QRect r = PixelRect();
    const QRect device = grid.Device(r);
    if (backStyle_ == Opaque)
        grid.Fill(painter, device, ResolveColor(backColor_));
    if (caption_.isEmpty())
        return;
    font_->DrawCaption(painter, grid, r, caption_, textPixels_, ResolveColor(foreColor_));
}

}  // namespace picpopup::forms
