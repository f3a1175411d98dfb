#include "forms/DeviceGrid_p.h"

#include <picpopup/forms/Color.h>
#include <picpopup/forms/Line.h>
#include <picpopup/forms/Screen.h>

#include <QPainter>

namespace picpopup::forms {

Line::Line(DisplayList& list, int16_t index) : Control(list, index)
{
    GeometryChanged();
}

Line::Line(const Line& model, int16_t index)
    : Control(model, index), x1_(model.x1_), y1_(model.y1_), x2_(model.x2_), y2_(model.y2_), a_(model.a_),
      b_(model.b_), borderColor_(model.borderColor_)
{
    GeometryChanged();
}

QRect Line::Layout()
{
    a_ = QPoint(TwipsToPixelsX(x1_), TwipsToPixelsY(y1_));
    b_ = QPoint(TwipsToPixelsX(x2_), TwipsToPixelsY(y2_));
    return QRect(a_, b_).normalized();
}

void Line::setX1(float v) { SetCoordinate(x1_, v); }
void Line::setY1(float v) { SetCoordinate(y1_, v); }
void Line::setX2(float v) { SetCoordinate(x2_, v); }
void Line::setY2(float v) { SetCoordinate(y2_, v); }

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

// A line covers exactly the device pixels of its logical pixels: the scale's own thickness at a
// whole scale factor; at a fractional one the device rows (or columns) its logical row covers, so
// that two lines one logical pixel apart, as a separator's, touch without a gap or an overlap.
void Line::Paint(QPainter& painter, const DeviceGrid& grid) const
{
    const QColor colour = ResolveColor(borderColor_);
    const QRect device = grid.Device(PixelRect());
    if (a_.x() == b_.x() || a_.y() == b_.y()) {
        grid.Fill(painter, device, colour);
        return;
    }
    painter.save();
    painter.setClipRect(grid.Logical(device), Qt::IntersectClip);
    painter.setPen(QPen(colour, grid.LinePixels() / grid.Ratio(), Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(QPointF(a_) + QPointF(0.5, 0.5), QPointF(b_) + QPointF(0.5, 0.5));
    painter.restore();
}

}  // namespace picpopup::forms
