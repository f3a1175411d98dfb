#include "Picture.h"

#include "Error.h"

#include <QImage>
#include <QImageReader>

namespace forms {

Picture LoadPicture(const QString& path)
{
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        Raise(ErrInvalidPicture);
    return std::make_shared<const PictureData>(QPixmap::fromImage(std::move(image)));
}

}  // namespace forms
