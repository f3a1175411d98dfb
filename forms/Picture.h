#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>
#include <memory>

namespace forms {

// A loaded picture. Shared and immutable: an Image keeps a reference to the object it is given,
// never a copy, so handing one icon to many rows costs a pointer each.
class PictureData {
public:
    explicit PictureData(QPixmap pixmap) : pixmap_(std::move(pixmap)) {}

    // The image, drawn at its device-independent size (16 x 16 logical pixels for a menu icon).
    const QPixmap& Pixmap() const { return pixmap_; }
    // That size in logical pixels.
    QSize SizePixels() const { return pixmap_.deviceIndependentSize().toSize(); }

private:
    QPixmap pixmap_;
};

using Picture = std::shared_ptr<const PictureData>;

// Loads the first image of an ICO file (or any image Qt reads); fails with Invalid picture.
Picture LoadPicture(const QString& path);

}  // namespace forms
