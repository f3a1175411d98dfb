#pragma once

#include <QPoint>
#include <QRect>

#include <optional>

class QWidget;

namespace picpopup::forms {

// The cursor and window positions on device pixels. The layer's pixels are logical ones; at a
// scale factor above 1 a logical pixel spans several device pixels, so a cursor read in logical
// pixels and a window placed at that point would land up to a device pixel away from the
// cursor. So the cursor is read as both, and a window placed at the cursor is given both: its
// corner goes on exactly the cursor's device pixel, on whatever monitor and at whatever scale
// that monitor has.

// Reads the cursor in logical pixels and the device pixel it is on. False when there is no
// screen to read it on.
bool ReadCursor(QPoint& logical, QPoint& device);

// The device pixel, in the window system's coordinates, for a window corner at that logical
// point: `known` when given (the cursor's, read with the point) and on the monitor that holds
// the point, else the one Qt maps the point to.
QPoint DevicePointFor(const QPoint& logical, const std::optional<QPoint>& known = std::nullopt);

// Where a frameless window's corner stands on device pixels. Qt re-applies a window's logical
// position whenever it resizes or shows it, which can take it off the device pixel it was put
// on: Keep puts it back.
class DeviceCorner {
public:
    // Puts the window's corner on the device pixel for a corner at that logical point (see
    // DevicePointFor).
    void Place(QWidget& window, const QPoint& logical, const std::optional<QPoint>& known = std::nullopt);
    void Keep(QWidget& window) const;

private:
    std::optional<QPoint> device_;
};

// A shown top-level window's frame (the window itself if it is frameless) in logical pixels,
// its corner and frame read from its native window on the monitor that holds it; none while it
// has no native window or is hidden.
std::optional<QRect> LogicalFrame(const QWidget& window);

// Moves a shown or hidden top-level window so that its corner is on that device pixel, keeping
// its size; does nothing while it has no native window or is there already.
void PlaceOnDevicePixel(QWidget& window, const QPoint& device);

}  // namespace picpopup::forms
