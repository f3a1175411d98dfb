#include "Line.h"

#include "Screen.h"

#include <QPainter>

namespace forms {

Line::Line(DisplayList& list, int16_t index) : Control(list, index)
{
    GeometryChanged();
}

Line::Line(const Line& model, int16_t index)
    : Control(model, index), x1_(model.x1_), y1_(model.y1_), x2_(model.x2_), y2_(model.y2_),
      borderColor_(model.borderColor_)
{
    GeometryChanged();
}

QRect Line::ComputePixelRect() const
{
    const QPoint a(TwipsToPixelsX(x1_), TwipsToPixelsY(y1_));
    const QPoint b(TwipsToPixelsX(x2_), TwipsToPixelsY(y2_));
    return QRect(a, b).normalized();
}

void Line::Set(float& field, float v)
{
    if (field == v)
        return;
    field = v;
    GeometryChanged();
}

void Line::setX1(float v) { Set(x1_, v); }
void Line::setY1(float v) { Set(y1_, v); }
void Line::setX2(float v) { Set(x2_, v); }
void Line::setY2(float v) { Set(y2_, v); }

void Line::Move(float x1, float y1, float x2, float y2)
{
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    GeometryChanged();
}

void Line::setBorderColor(ColorValue v)
{
    CheckColor(v);
    if (v == borderColor_)
        return;
    borderColor_ = v;
    Invalidate();
}

void Line::Paint(QPainter& painter) const
{
    painter.setPen(QPen(ResolveColor(borderColor_), 0));
    const QPoint a(TwipsToPixelsX(x1_), TwipsToPixelsY(y1_));
    const QPoint b(TwipsToPixelsX(x2_), TwipsToPixelsY(y2_));
    painter.drawLine(a, b);
}

}  // namespace forms
