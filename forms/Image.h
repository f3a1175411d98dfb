/*
 * Declares a control that keeps a picture together with its position and size as floats, and
 * overrides how it is painted and how its pixel rectangle is computed.
 */
#pragma once

#include "Control.h"
#include "Picture.h"

namespace forms {

// A windowless picture holder. Without stretching it takes the size of its picture.
class Image : public Control {
public:
    Image(DisplayList& list, int16_t index);
    Image(const Image& model, int16_t index);

    float Left() const { return left_; }
    float Top() const { return top_; }
    // Width and height can only be read through this class, which declares setters for left and
    // top alone.
    float Width() const { return width_; }
    float Height() const { return height_; }
    void setLeft(float v);
    void setTop(float v);
    void Move(float left, float top);

    const Picture& GetPicture() const { return picture_; }
    void setPicture(Picture picture);

    void Paint(QPainter& painter) const override;

protected:
    QRect ComputePixelRect() const override;

private:
    Picture picture_;
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

}  // namespace forms
