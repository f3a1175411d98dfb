/*
 * Turns Qt pixmaps and icons into shared immutable pictures fitted to a square cell; the icon path
 * renders a pixmap and ends in the pixmap path.
 */
#include <picpopup/forms/PictureFromQt.h>

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

#include <algorithm>

namespace picpopup::forms {

Picture PictureFromPixmap(QPixmap pixmap, int cellPixels)
{
    if (pixmap.isNull() || cellPixels <= 0)
        return nullptr;
    const int side = std::max(pixmap.width(), pixmap.height());
    // The longer side fills the cell: 32x16 pixels in a 16-pixel cell gives ratio 2, so it draws
    // as 16x8.
    pixmap.setDevicePixelRatio(static_cast<qreal>(side) / cellPixels);
    return std::make_shared<const PictureData>(std::move(pixmap));
}

Picture PictureFromIcon(const QIcon& icon, int cellPixels)
{
    if (icon.isNull() || cellPixels <= 0)
        return nullptr;
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    return PictureFromPixmap(icon.pixmap(QSize(cellPixels, cellPixels), dpr), cellPixels);
}

}  // namespace picpopup::forms
