#include "forms/DeviceGrid_p.h"
#include "forms/DialogFrame_p.h"

#include <picpopup/Color.h>
#include <picpopup/forms/Color.h>

#include <QPainter>
#include <QWidget>

namespace picpopup::forms {

void PaintDialogFrame(QWidget& window, int inset)
{
    if (inset <= 0)
        return;
    QPainter p(&window);
    const DeviceGrid grid = DeviceGrid::Of(window);
    const QRect outer = grid.Device(window.rect());
    grid.Fill(p, outer, ResolveColor(sys::ButtonFace));
    const int t = grid.LinePixels();
    // Ring k (0 outermost) of edges t device pixels thick; the top and left edge stop short of
    // the far corner, which the bottom and right edge own.
    const auto ring = [&](int k, const QColor& topLeft, const QColor& bottomRight) {
        const QRect r = outer.adjusted(k * t, k * t, -k * t, -k * t);
        if (r.width() < 2 * t || r.height() < 2 * t)
            return;
        grid.Fill(p, QRect(r.left(), r.top(), r.width() - t, t), topLeft);
        grid.Fill(p, QRect(r.left(), r.top(), t, r.height() - t), topLeft);
        grid.Fill(p, QRect(r.left(), r.bottom() - t + 1, r.width(), t), bottomRight);
        grid.Fill(p, QRect(r.right() - t + 1, r.top(), t, r.height()), bottomRight);
    };
    ring(0, ResolveColor(sys::Light3D), ResolveColor(sys::DarkShadow3D));
    if (inset >= 2)
        ring(1, ResolveColor(sys::Highlight3D), ResolveColor(sys::ButtonShadow));
}

}  // namespace picpopup::forms
