#include "forms/DevicePlacement_p.h"
#include "forms/WindowPlacement_p.h"
#include "forms/X11Hints_p.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace picpopup::forms {

QPoint WithinX11Range(const QPoint& topLeft)
{
    return QPoint(std::clamp(topLeft.x(), -32768, 32767), std::clamp(topLeft.y(), -32768, 32767));
}

QSize WithinDesktop(const QWidget& window, const QSize& size)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QSize limit = screen ? screen->virtualSize() : QSize(32767, 32767);
    return size.boundedTo(limit.boundedTo(QSize(32767, 32767))).expandedTo(QSize(1, 1));
}

QRect OuterRect(const QWidget& window)
{
    QRect outer = (window.windowFlags() & Qt::FramelessWindowHint) ? window.geometry() : window.frameGeometry();
    // Qt converts a native position and frame with the screen it had for the window when they
    // arrived. A window that appears on a monitor of another scale before Qt has it on that
    // monitor keeps a logical position in the other monitor's pixels (off by its distance from
    // the monitor's corner) and a frame of the other scale, until it next moves. The native
    // window, read on the monitor that holds it, says where the window is; a pixel of rounding
    // apart, Qt's own figure stands.
    if (const auto frame = LogicalFrame(window)) {
        const auto apart = [](const QPoint& a, const QPoint& b) { return (a - b).manhattanLength() > 2; };
        if (apart(frame->topLeft(), outer.topLeft()) || apart(frame->bottomRight(), outer.bottomRight()))
            outer = *frame;
    }
    return outer;
}

void CentreOnPrimaryScreen(QWidget& window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame is centred, so its size must be known before the first show: the window
    // manager tells it on request. Where it does not, the client is centred.
    const QRect s = screen->geometry();
    QMargins frame;
    if (!(window.windowFlags() & Qt::FramelessWindowHint))
        RequestFrameExtents(window, frame);
    const QSize outer = window.size().grownBy(frame);
    // Qt places a window whose frame it does not know yet by its client corner.
    window.move(s.left() + (s.width() - outer.width()) / 2 + frame.left(),
                s.top() + (s.height() - outer.height()) / 2 + frame.top());
}

}  // namespace picpopup::forms
