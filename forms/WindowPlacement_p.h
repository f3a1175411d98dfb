#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace picpopup::forms {

// Where a top-level window stands and how large it may be, in logical pixels.

// X11 carries positions as 16-bit signed pixels and wraps anything past them (65536 px lands at
// 0): clamped, a window is where it was asked to be, and a position off the screen stays off it.
QPoint WithinX11Range(const QPoint& topLeft);

// A window may not be larger than the whole desktop: X11 refuses windows past 32767 pixels, and
// a taller window could never show more than one screen height of its rows anyway. At least 1 x 1.
QSize WithinDesktop(const QWidget& window, const QSize& size);

// The window's outer rectangle on the screen: its frame, or the window itself if frameless.
QRect OuterRect(const QWidget& window);

// Moves a window about to be shown for the first time so that its frame is centred on the
// primary screen.
void CentreOnPrimaryScreen(QWidget& window);

}  // namespace picpopup::forms
