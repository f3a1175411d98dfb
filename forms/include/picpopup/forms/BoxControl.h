#pragma once

#include <picpopup/forms/Control.h>

namespace picpopup::forms {

// A windowless control placed by its rectangle: Left, Top, Width, Height in twips.
class BoxControl : public Control {
public:
    float Left() const { return left_; }
    float Top() const { return top_; }
    float Width() const { return width_; }
    float Height() const { return height_; }
    void setLeft(float v) { SetCoordinate(left_, v); }
    void setTop(float v) { SetCoordinate(top_, v); }
    void setWidth(float v);
    void setHeight(float v) { SetCoordinate(height_, v); }
    void Move(float left, float top, float width, float height);

protected:
    BoxControl(DisplayList& list, int16_t index) : Control(list, index) {}
    BoxControl(const BoxControl& model, int16_t index);
    QRect Layout() final;
    // For sizes a control gives itself (a label fitting its text, an image its picture).
    void Resize(float width, float height);

private:
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

}  // namespace picpopup::forms
