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
