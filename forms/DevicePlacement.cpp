#include "forms/DevicePlacement_p.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformcursor.h>
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformwindow.h>

#include <cmath>

namespace picpopup::forms {

namespace {

int Nearest(qreal v) { return static_cast<int>(std::floor(v + 0.5)); }

// How many of the platform's pixels a logical pixel spans: the scale Qt applies itself
// (QT_SCALE_FACTOR, Xft.dpi), without the one the platform applies on its own. A Wayland
// compositor's output scale is of the second kind: Qt's wayland platform gives the cursor and
// the screens in the compositor's logical pixels already, which are Qt's.
qreal NativeScale(const QScreen& screen)
{
    const QPlatformScreen* platform = screen.handle();
    const qreal own = platform ? platform->devicePixelRatio() : 1.0;
    return own > 0 ? screen.devicePixelRatio() / own : screen.devicePixelRatio();
}

// A screen's logical and native rectangles share their top-left corner in Qt's model; inside a
// screen, logical pixels are native ones divided by its scale factor.
QPoint ToDevice(const QPoint& logical, const QScreen& screen)
{
    const QPoint origin = screen.geometry().topLeft();
    const QPoint native = screen.handle() ? screen.handle()->geometry().topLeft() : origin;
    const qreal f = NativeScale(screen);
    return native + QPoint(Nearest((logical.x() - origin.x()) * f), Nearest((logical.y() - origin.y()) * f));
}

QPoint ToLogical(const QPoint& device, const QScreen& screen)
{
    const QPoint origin = screen.geometry().topLeft();
    const QPoint native = screen.handle() ? screen.handle()->geometry().topLeft() : origin;
    const qreal f = NativeScale(screen);
    return origin + QPoint(Nearest((device.x() - native.x()) / f), Nearest((device.y() - native.y()) / f));
}

// The screen whose native rectangle holds the device point, or the primary one.
const QScreen* ScreenAtDevice(const QPoint& device)
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QPlatformScreen* platform = primary ? primary->handle() : nullptr;
    const QPlatformScreen* under = platform ? platform->screenForPosition(device) : nullptr;
    return under && under->screen() ? under->screen() : primary;
}

}  // namespace

bool ReadCursor(QPoint& logical, QPoint& device)
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return false;
    const QPlatformScreen* platform = primary->handle();
    const QPlatformCursor* cursor = platform ? platform->cursor() : nullptr;
    if (!cursor) {
        logical = QCursor::pos();
        device = ToDevice(logical, *primary);
        return true;
    }
    device = cursor->pos();
    logical = ToLogical(device, *ScreenAtDevice(device));
    return true;
}

QPoint DevicePointFor(const QPoint& logical, const std::optional<QPoint>& known)
{
    const QScreen* screen = QGuiApplication::screenAt(logical);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return logical;
    // The cursor's device pixel lies inside its logical one, in the coordinates of the monitor
    // it was read on.
    if (known && ScreenAtDevice(*known) == screen)
        return *known;
    return ToDevice(logical, *screen);
}

std::optional<QRect> LogicalFrame(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    const QPlatformWindow* platform = handle ? handle->handle() : nullptr;
    if (!platform || !window.isVisible())
        return std::nullopt;
    const QPoint client = platform->geometry().topLeft();
    const QScreen* screen = ScreenAtDevice(client);
    if (!screen)
        return std::nullopt;
    const QMargins native = (window.windowFlags() & Qt::FramelessWindowHint) ? QMargins() : platform->frameMargins();
    const qreal f = NativeScale(*screen);
    const QMargins frame(Nearest(native.left() / f), Nearest(native.top() / f), Nearest(native.right() / f),
                         Nearest(native.bottom() / f));
    return QRect(ToLogical(client, *screen), window.size()).marginsAdded(frame);
}

void PlaceOnDevicePixel(QWidget& window, const QPoint& device)
{
    QWindow* handle = window.windowHandle();
    QPlatformWindow* platform = handle ? handle->handle() : nullptr;
    if (!platform)
        return;
    const QRect now = platform->geometry();
    if (now.topLeft() != device)
        platform->setGeometry(QRect(device, now.size()));
}

void DeviceCorner::Place(QWidget& window, const QPoint& logical, const std::optional<QPoint>& known)
{
    device_ = DevicePointFor(logical, known);
    Keep(window);
}

void DeviceCorner::Keep(QWidget& window) const
{
    if (device_)
        PlaceOnDevicePixel(window, *device_);
}

}  // namespace picpopup::forms
