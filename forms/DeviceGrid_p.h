#pragma once

#include <QPoint>
#include <QRect>
#include <QRectF>

class QColor;
class QPainter;
class QWidget;

namespace picpopup::forms {

// Where a widget's logical pixels land in its window's device pixels, at the window's scale
// factor. Every edge is snapped the way Qt snaps the rectangles it fills and clips to (nearest,
// halves up, in the top-level window's coordinates), so that what a control paints, what a
// repaint clears and what the next paint covers are the same device pixels at 1.25 or 1.5 as at
// 1 or 2. Device rectangles are in the window's device coordinates; painting maps them back to
// the widget's logical coordinates, where they land on whole device pixels again.
class DeviceGrid {
public:
    DeviceGrid(qreal ratio, QPoint origin) : ratio_(ratio > 0 ? ratio : 1.0), origin_(origin) {}
    // The grid of a widget: its window's scale factor and its offset inside that window.
    static DeviceGrid Of(const QWidget& widget);

    qreal Ratio() const { return ratio_; }
    int X(int logicalX) const { return Snap(origin_.x() + logicalX); }
    int Y(int logicalY) const { return Snap(origin_.y() + logicalY); }
    // The device pixels a logical rectangle covers.
    QRect Device(const QRect& logical) const;
    // A device rectangle in the widget's logical coordinates, for the painter.
    QRectF Logical(const QRect& device) const;
    // A line one logical pixel wide, drawn as an edge of a frame: the same number of device
    // pixels on every side, the scale rounded, never less than one.
    int LinePixels() const;

    void Fill(QPainter& painter, const QRect& device, const QColor& colour) const;

private:
    int Snap(int logical) const;

    qreal ratio_;
    QPoint origin_;
};

}  // namespace picpopup::forms
