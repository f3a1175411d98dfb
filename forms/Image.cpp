#include "Image.h"

#include "Screen.h"

#include <QPainter>

namespace forms {

Image::Image(DisplayList& list, int16_t index) : BoxControl(list, index)
{
    GeometryChanged();
}

Image::Image(const Image& model, int16_t index)
    : BoxControl(model, index), picture_(model.picture_)
{
    GeometryChanged();
}

void Image::setPicture(Picture picture)
{
    if (picture == picture_)
        return;
    Invalidate();
    picture_ = std::move(picture);
    if (picture_) {
        const QSize px = picture_->SizePixels();
        Resize(PixelsToTwipsX(px.width()), PixelsToTwipsY(px.height()));
    }
    Invalidate();
}

void Image::Paint(QPainter& painter) const
{
    if (picture_)
        painter.drawPixmap(PixelRect().topLeft(), picture_->Pixmap());
}

}  // namespace forms
