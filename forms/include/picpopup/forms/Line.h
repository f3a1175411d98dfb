#pragma once

#include <picpopup/Color.h>
#include <picpopup/forms/Control.h>

namespace picpopup::forms {

// A windowless solid line, one pixel wide. Lines take no pointer input.
class Line : public Control {
public:
    Line(DisplayList& list, int16_t index);
    Line(const Line& model, int16_t index);

    float X1() const { return x1_; }
    float Y1() const { return y1_; }
    float X2() const { return x2_; }
    float Y2() const { return y2_; }
    void setX1(float v);
    void setY1(float v);
    void setX2(float v);
    void setY2(float v);
    void Move(float x1, float y1, float x2, float y2);

    ColorValue BorderColor() const { return borderColor_; }
    void setBorderColor(ColorValue v);

    bool TakesPointer() const override { return false; }
    void Paint(QPainter& painter, const DeviceGrid& grid) const override;

protected:
    QRect Layout() override;

private:
    float x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    QPoint a_, b_;  // the end points in pixels, from the last layout
    ColorValue borderColor_ = sys::WindowText;
};

}  // namespace picpopup::forms
