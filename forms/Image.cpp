#include "forms/DeviceGrid_p.h"

#include <picpopup/forms/Image.h>
#include <picpopup/forms/Screen.h>

#include <QPainter>

namespace picpopup::forms {

Image::Image(DisplayList& list, int16_t index) : BoxControl(list, index)
{
    GeometryChanged();
}

Image::Image(const Image& model, int16_t index)
    : BoxControl(model, index), picture_(model.picture_)
{
    GeometryChanged();
}

void Image::setPicture(Picture picture)
{
    if (picture == picture_)
        return;
    Invalidate();
    picture_ = std::move(picture);
    if (picture_) {
        const QSize px = picture_->SizePixels();
        Resize(PixelsToTwipsX(px.width()), PixelsToTwipsY(px.height()));
    }
    Invalidate();
}

// Drawn at the picture's own size, on the device pixels that size covers, from the picture's
// image of exactly that many pixels when it has one (its 32 x 32 image at 2x), else scaled
// smoothly from the nearest larger one; clipped to the control's rectangle.
void Image::Paint(QPainter& painter, const DeviceGrid& grid) const
{
    if (!picture_)
        return;
    const QRect own = grid.Device(QRect(PixelRect().topLeft(), picture_->SizePixels()));
    const QRect target = own & grid.Device(PixelRect());
    if (target.isEmpty())
        return;
    const QPixmap& pixmap = picture_->PixmapFor(own.size());
    const QRectF source(0, 0, pixmap.width() * qreal(target.width()) / own.width(),
                        pixmap.height() * qreal(target.height()) / own.height());
    const bool exact = pixmap.size() == own.size();
    if (!exact) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    painter.drawPixmap(grid.Logical(target), pixmap, source);
    if (!exact)
        painter.restore();
}

}  // namespace picpopup::forms
