#include <picpopup/forms/BoxControl.h>
#include <picpopup/forms/Screen.h>

namespace picpopup::forms {

BoxControl::BoxControl(const BoxControl& model, int16_t index)
    : Control(model, index), left_(model.left_), top_(model.top_), width_(model.width_), height_(model.height_)
{
}

QRect BoxControl::Layout()
{
    return TwipsToPixels(left_, top_, width_, height_);
}

// A new width moves the right edge alone: only that edge is worked out again (every row of a menu
// that widens while shown gets a new width, each time it widens).
void BoxControl::setWidth(float v)
{
    if (width_ == v)
        return;
    width_ = v;
    RightEdgeChanged(TwipsToPixelsX(static_cast<double>(left_) + static_cast<double>(width_)));
}

void BoxControl::Move(float left, float top, float width, float height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    GeometryChanged();
}

void BoxControl::Resize(float width, float height)
{
    width_ = width;
    height_ = height;
    GeometryChanged();
}

}  // namespace picpopup::forms
