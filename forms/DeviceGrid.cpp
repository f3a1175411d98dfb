/*
 * Converts rectangles between a widget's logical pixels and its window's device pixels, snapping
 * edges rather than sizes so that neighbours meet without gap or overlap.
 */
#include "forms/DeviceGrid_p.h"

#include <QColor>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace picpopup::forms {

DeviceGrid DeviceGrid::Of(const QWidget& widget)
{
    const QWidget* top = widget.window();
    return DeviceGrid(widget.devicePixelRatioF(), top ? widget.mapTo(top, QPoint(0, 0)) : QPoint(0, 0));
}

int DeviceGrid::Snap(int logical) const
{
    // Floor keeps halves going up below zero too: -2.5 becomes -2.
    return static_cast<int>(std::floor(logical * ratio_ + 0.5));
}

QRect DeviceGrid::Device(const QRect& logical) const
{
    if (logical.isEmpty())
        return QRect();
    const int x0 = X(logical.left()), y0 = Y(logical.top());
    // The size follows from the snapped edges: at ratio 1.25 and origin 0, width 2 covers 3 device
    // pixels from left 1 but 2 from left 2.
    const int x1 = X(logical.left() + logical.width()), y1 = Y(logical.top() + logical.height());
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

QRectF DeviceGrid::Logical(const QRect& device) const
{
    return QRectF(device.left() / ratio_ - origin_.x(), device.top() / ratio_ - origin_.y(),
                  device.width() / ratio_, device.height() / ratio_);
}

int DeviceGrid::LinePixels() const
{
    return std::max(1, static_cast<int>(std::lround(ratio_)));
}

void DeviceGrid::Fill(QPainter& painter, const QRect& device, const QColor& colour) const
{
    if (!device.isEmpty())
        painter.fillRect(Logical(device), colour);
}

}  // namespace picpopup::forms
