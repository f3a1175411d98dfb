#include "Image.h"

#include "Screen.h"

#include <QPainter>

namespace forms {

Image::Image(DisplayList& list, int16_t index) : Control(list, index)
{
    GeometryChanged();
}

Image::Image(const Image& model, int16_t index)
    : Control(model, index), picture_(model.picture_), left_(model.left_), top_(model.top_), width_(model.width_),
      height_(model.height_)
{
    GeometryChanged();
}

QRect Image::ComputePixelRect() const
{
    return TwipsToPixels(left_, top_, width_, height_);
}

void Image::setLeft(float v)
{
    if (v == left_)
        return;
    left_ = v;
    GeometryChanged();
}

void Image::setTop(float v)
{
    if (v == top_)
        return;
    top_ = v;
    GeometryChanged();
}

void Image::Move(float left, float top)
{
    left_ = left;
    top_ = top;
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
        width_ = static_cast<float>(px.width() * static_cast<double>(Screen::TwipsPerPixelX()));
        height_ = static_cast<float>(px.height() * static_cast<double>(Screen::TwipsPerPixelY()));
        GeometryChanged();
    }
    Invalidate();
}

void Image::Paint(QPainter& painter) const
{
    if (picture_)
        painter.drawPixmap(PixelRect().topLeft(), picture_->Pixmap());
}

}  // namespace forms
