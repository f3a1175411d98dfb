#pragma once

#include "forms/Control_p.h"

namespace forms {

// A windowless control placed by its rectangle: Left, Top, Width, Height in twips.
class BoxControl : public Control {
public:
    float Left() const { return left_; }
    float Top() const { return top_; }
    float Width() const { return width_; }
    float Height() const { return height_; }
    // Inline so that setting an unchanged value, as showing a menu again does for every row,
    // costs a comparison.
    void setLeft(float v) { Set(left_, v); }
    void setTop(float v) { Set(top_, v); }
    void setWidth(float v) { Set(width_, v); }
    void setHeight(float v) { Set(height_, v); }
    void Move(float left, float top, float width, float height);

protected:
    BoxControl(DisplayList& list, int16_t index) : Control(list, index) {}
    BoxControl(const BoxControl& model, int16_t index);
    QRect ComputePixelRect() const override;
    // For sizes a control gives itself (a label fitting its text, an image its picture).
    void Resize(float width, float height);

private:
    void Set(float& field, float v)
    {
        if (field == v)
            return;
        field = v;
        GeometryChanged();
    }

    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

}  // namespace forms
