// Picture, the shared PictureData of a loaded icon; LoadPicture.
#pragma once

#include <picpopup/Global.h>

#include <QPixmap>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

namespace picpopup {

// A loaded picture. Shared and immutable: a menu row keeps a reference to the object it is given,
// never a copy, so handing one icon to many rows costs a pointer each.
class PICPOPUP_EXPORT PictureData {
public:
    explicit PictureData(QPixmap pixmap) : pixmap_(std::move(pixmap)) {}
    // A picture drawn at several sizes: the first gives the picture its size, the others are
    // the same picture for denser screens.
    PictureData(QPixmap pixmap, std::vector<QPixmap> larger) : pixmap_(std::move(pixmap)), larger_(std::move(larger)) {}

    // The image, drawn at its device-independent size (16 x 16 logical pixels for a menu icon).
    const QPixmap& Pixmap() const { return pixmap_; }
    // That size in logical pixels.
    QSize SizePixels() const { return pixmap_.deviceIndependentSize().toSize(); }
    // The image to draw into that many device pixels: the one of exactly that size, else the
    // smallest one larger, else the largest there is.
    const QPixmap& PixmapFor(QSize device) const;

private:
    QPixmap pixmap_;
    std::vector<QPixmap> larger_;
};

using Picture = std::shared_ptr<const PictureData>;

// Loads an ICO file (or any image Qt reads); fails with Invalid picture. The first image is the
// picture; the file's larger images of the same picture, and a "name@2x.png" beside the file,
// come with it for scaled screens.
PICPOPUP_EXPORT Picture LoadPicture(const QString& path);

}  // namespace picpopup
