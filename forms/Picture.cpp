#include <picpopup/Error.h>
#include <picpopup/Picture.h>
#include <picpopup/forms/Error.h>

#include <QFile>
#include <QImage>
#include <QImageReader>

namespace picpopup {

const QPixmap& PictureData::PixmapFor(QSize device) const
{
    const QPixmap* best = &pixmap_;
    for (const QPixmap& p : larger_) {
        const bool fits = p.width() >= device.width() && p.height() >= device.height();
        const bool bestFits = best->width() >= device.width() && best->height() >= device.height();
        if (p.size() == device)
            return p;
        if (fits ? (!bestFits || p.width() < best->width()) : (!bestFits && p.width() > best->width()))
            best = &p;
    }
    return *best;
}

Picture LoadPicture(const QString& path)
{
    // Nothing to read: a reader would still ask every image plugin about the missing file.
    if (!QFile::exists(path))
        forms::Raise(ErrInvalidPicture);
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        forms::Raise(ErrInvalidPicture);
    std::vector<QPixmap> larger;
    const auto add = [&](const QImage& more) {
        if (!more.isNull() && more.width() > image.width() && more.height() > image.height())
            larger.push_back(QPixmap::fromImage(more));
    };
    while (reader.jumpToNextImage())
        add(reader.read());
    // The same picture for 2x screens, beside the file as "name@2x.png".
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString twice = (dot > path.lastIndexOf(QLatin1Char('/')) ? path.left(dot) : path) + QStringLiteral("@2x.png");
    // Read as PNG and nothing else: a reader that may guess asks every image plugin whether it
    // can read the file, loading them (and the JPEG library) into the process, even when told the
    // format, which Qt reads itself.
    if (QFile::exists(twice)) {
        QImageReader png(twice, "png");
        png.setAutoDetectImageFormat(false);
        add(png.read());
    }
    return std::make_shared<const PictureData>(QPixmap::fromImage(std::move(image)), std::move(larger));
}

}  // namespace picpopup
