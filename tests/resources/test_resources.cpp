// Checks the embedded icons: the demo's (`picpopup_demo_icons`) and the library's placeholder
// (`picpopup_resources`).
//
// This executable links those two and never calls Q_INIT_RESOURCE, so every
// successful open of a ":/picpopup/..." path also proves that the resource
// object code is pulled into executables automatically.
//
// Qt converts icons to 32-bit on load, so the colour depth and the raw
// XOR/AND maps are read from the ICO bytes themselves.

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QtEndian>
#include <QtTest>

namespace {

struct IcoEntry {
    int dirWidth = 0;
    int dirHeight = 0;
    int dirColourCount = 0;
    int dirBitCount = 0;
    qsizetype bytes = 0;
    qsizetype offset = 0;
    // From the BITMAPINFOHEADER at `offset`.
    int headerSize = 0;
    int width = 0;
    int height = 0;  // XOR + AND maps, so twice the picture height
    int bitCount = 0;
};

// Byte by byte: reading through a raw pointer trips GCC's bounds analysis in sanitizer builds.
quint16 u16(const QByteArray &data, qsizetype at)
{
    return quint16(quint8(data.at(at)) | quint8(data.at(at + 1)) << 8);
}

quint32 u32(const QByteArray &data, qsizetype at)
{
    return quint32(u16(data, at)) | quint32(u16(data, at + 2)) << 16;
}

// Returns an empty list (and fails the test) when the directory is malformed.
QList<IcoEntry> parseIco(const QByteArray &data)
{
    QList<IcoEntry> entries;
    if (data.size() < 6 || u16(data, 0) != 0 || u16(data, 2) != 1) {
        qWarning("not an ICO directory");
        return entries;
    }
    const int count = u16(data, 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype at = 6 + 16 * i;
        if (at + 16 > data.size()) {
            qWarning("directory entry %d is truncated", i);
            return {};
        }
        IcoEntry e;
        e.dirWidth = quint8(data[at]) ? quint8(data[at]) : 256;
        e.dirHeight = quint8(data[at + 1]) ? quint8(data[at + 1]) : 256;
        e.dirColourCount = quint8(data[at + 2]);
        e.dirBitCount = u16(data, at + 6);
        e.bytes = u32(data, at + 8);
        e.offset = u32(data, at + 12);
        if (e.offset + 40 > data.size() || e.offset + e.bytes > data.size()) {
            qWarning("image %d lies outside the file", i);
            return {};
        }
        e.headerSize = int(u32(data, e.offset));
        e.width = int(qint32(u32(data, e.offset + 4)));
        e.height = int(qint32(u32(data, e.offset + 8)));
        e.bitCount = u16(data, e.offset + 14);
        entries.append(e);
    }
    return entries;
}

int stride(int width, int bpp)
{
    return (width * bpp + 31) / 32 * 4;
}

// Palette index stored in the XOR map for the pixel at (x, y), y from the top.
int xorIndex(const QByteArray &data, const IcoEntry &e, int x, int y)
{
    const int h = e.height / 2;
    const qsizetype map = e.offset + e.headerSize + 4 * (qsizetype(1) << e.bitCount);
    const qsizetype row = map + qsizetype(h - 1 - y) * stride(e.width, e.bitCount);
    const int bit = x * e.bitCount;
    const quint8 byte = quint8(data[row + bit / 8]);
    return (byte >> (8 - e.bitCount - bit % 8)) & ((1 << e.bitCount) - 1);
}

// True where the AND mask marks the pixel as transparent.
bool andBit(const QByteArray &data, const IcoEntry &e, int x, int y)
{
    const int h = e.height / 2;
    const qsizetype map = e.offset + e.headerSize + 4 * (qsizetype(1) << e.bitCount)
                          + qsizetype(h) * stride(e.width, e.bitCount);
    const qsizetype row = map + qsizetype(h - 1 - y) * stride(e.width, 1);
    return (quint8(data[row + x / 8]) >> (7 - x % 8)) & 1;
}

QByteArray readResource(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QImage loadImage(const QString &path, int index)
{
    QImageReader reader(path);
    if (!reader.jumpToImage(index))
        return {};
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

class TestResources : public QObject {
    Q_OBJECT

private slots:
    void icons_data();
    void icons();
    void rawMapsAgreeWithDecodedImage_data() { icons_data(); }
    void rawMapsAgreeWithDecodedImage();
    void landmarkPixels_data();
    void landmarkPixels();
    void desktopPngMatchesAppIcon();
    void largerImages_data();
    void largerImages();
};

void TestResources::icons_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QList<QSize>>("sizes");
    QTest::addColumn<QList<int>>("depths");

    const QSize s16(16, 16);
    const QSize s32(32, 32);
    QTest::newRow("page") << ":/picpopup/icon_a.ico" << QList<QSize>{s16} << QList<int>{4};
    QTest::newRow("folder") << ":/picpopup/icon_b.ico" << QList<QSize>{s16} << QList<int>{8};
    QTest::newRow("diskette") << ":/picpopup/icon_c.ico" << QList<QSize>{s16} << QList<int>{8};
    QTest::newRow("cross") << ":/picpopup/icon_d.ico" << QList<QSize>{s16} << QList<int>{4};
    QTest::newRow("placeholder") << ":/picpopup/placeholder.ico" << QList<QSize>{s16}
                                 << QList<int>{4};
    // Order matters: Windows and Qt pick images from the group by position.
    QTest::newRow("app") << ":/picpopup/app.ico" << QList<QSize>{s32, s32, s16}
                         << QList<int>{1, 4, 4};
}

void TestResources::icons()
{
    QFETCH(QString, path);
    QFETCH(QList<QSize>, sizes);
    QFETCH(QList<int>, depths);

    const QByteArray data = readResource(path);
    QVERIFY2(!data.isEmpty(), qPrintable(path + " is not in the resources"));

    const QList<IcoEntry> entries = parseIco(data);
    QCOMPARE(entries.size(), sizes.size());
    for (int i = 0; i < entries.size(); ++i) {
        const IcoEntry &e = entries[i];
        const int bpp = depths[i];
        QCOMPARE(QSize(e.dirWidth, e.dirHeight), sizes[i]);
        QCOMPARE(e.headerSize, 40);
        QCOMPARE(QSize(e.width, e.height), QSize(sizes[i].width(), 2 * sizes[i].height()));
        QCOMPARE(e.bitCount, bpp);
        QCOMPARE(e.dirBitCount, bpp);
        QCOMPARE(e.dirColourCount, bpp < 8 ? 1 << bpp : 0);
        // Header, full palette, XOR map and AND mask, nothing missing or extra.
        const qsizetype expectedBytes = 40 + 4 * (qsizetype(1) << bpp)
                                        + sizes[i].height() * stride(sizes[i].width(), bpp)
                                        + sizes[i].height() * stride(sizes[i].width(), 1);
        QCOMPARE(e.bytes, expectedBytes);
    }

    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("ico"));
    QCOMPARE(reader.imageCount(), sizes.size());
    for (int i = 0; i < sizes.size(); ++i) {
        QVERIFY(reader.jumpToImage(i));
        const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), sizes[i]);

        int transparent = 0;
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int a = qAlpha(image.pixel(x, y));
                transparent += a == 0;
                opaque += a == 255;
            }
        }
        QVERIFY2(transparent > 0, "no transparent pixel");
        QVERIFY2(opaque > 0, "no opaque pixel");
        // A mask is either on or off; anything else means Qt misread it.
        QCOMPARE(transparent + opaque, image.width() * image.height());
    }
}

void TestResources::rawMapsAgreeWithDecodedImage()
{
    QFETCH(QString, path);
    QFETCH(QList<QSize>, sizes);

    const QByteArray data = readResource(path);
    const QList<IcoEntry> entries = parseIco(data);
    QCOMPARE(entries.size(), sizes.size());

    for (int i = 0; i < entries.size(); ++i) {
        const IcoEntry &e = entries[i];
        const QImage image = loadImage(path, i);
        QCOMPARE(image.size(), sizes[i]);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool masked = andBit(data, e, x, y);
                const QByteArray where = QStringLiteral("image %1 at (%2,%3)")
                                             .arg(i).arg(x).arg(y).toLatin1();
                // Masked pixels must be black in the XOR map, or they would
                // invert the background on Windows instead of showing it.
                if (masked)
                    QVERIFY2(xorIndex(data, e, x, y) == 0, where.constData());
                QVERIFY2(masked == (qAlpha(image.pixel(x, y)) == 0), where.constData());
            }
        }
    }
}

void TestResources::landmarkPixels_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("expected");

    QTest::newRow("cross top-left corner") << ":/picpopup/icon_d.ico" << QPoint(0, 0)
                                           << "transparent";
    QTest::newRow("cross bottom-right corner") << ":/picpopup/icon_d.ico" << QPoint(15, 15)
                                               << "transparent";
    QTest::newRow("cross centre") << ":/picpopup/icon_d.ico" << QPoint(7, 7) << "red";
    // The folded corner is at the top: catches rows stored in the wrong order.
    QTest::newRow("page folded corner") << ":/picpopup/icon_a.ico" << QPoint(13, 0)
                                        << "transparent";
    QTest::newRow("page bottom-right") << ":/picpopup/icon_a.ico" << QPoint(12, 14)
                                       << "white";
}

void TestResources::landmarkPixels()
{
    QFETCH(QString, path);
    QFETCH(QPoint, point);
    QFETCH(QString, expected);

    const QImage image = loadImage(path, 0);
    QVERIFY(!image.isNull());
    const QColor c = image.pixelColor(point);
    if (expected == "transparent") {
        QCOMPARE(c.alpha(), 0);
    } else if (expected == "red") {
        QCOMPARE(c.alpha(), 255);
        QVERIFY2(c.red() >= 128 && c.green() < 64 && c.blue() < 64,
                 qPrintable(c.name()));
    } else if (expected == "white") {
        QCOMPARE(c, QColor(Qt::white));
    } else {
        QFAIL("unknown expectation");
    }
}

// The desktop file's PNG is written separately from app.ico; it must show
// the same 32x32 colour picture.
void TestResources::desktopPngMatchesAppIcon()
{
    const QString pngPath = QStringLiteral(PICPOPUP_RESOURCES_DIR "/icons/picpopup.png");
    QImage png(pngPath, "png");
    QVERIFY2(!png.isNull(), qPrintable(pngPath));
    QCOMPARE(png.size(), QSize(32, 32));
    QVERIFY(png.hasAlphaChannel());
    png = png.convertToFormat(QImage::Format_ARGB32);

    const QImage ico = loadImage(":/picpopup/app.ico", 1);  // 32x32, 16 colours
    QCOMPARE(ico.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb p = png.pixel(x, y);
            const QRgb i = ico.pixel(x, y);
            const QByteArray where = QStringLiteral("(%1,%2)").arg(x).arg(y).toLatin1();
            QVERIFY2(qAlpha(p) == qAlpha(i), where.constData());
            if (qAlpha(p) != 0)
                QVERIFY2((p & 0xFFFFFF) == (i & 0xFFFFFF), where.constData());
        }
    }
}

void TestResources::largerImages_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");
    // The demo's icons for 2x screens, embedded beside their ICO files.
    for (const char* name : {"icon_a", "icon_b", "icon_c", "icon_d"})
        QTest::newRow(name) << QStringLiteral(":/picpopup/%1@2x.png").arg(QLatin1String(name)) << 32;
    // The desktop's larger application icons, installed from the tree.
    for (int size : {48, 64, 128, 256})
        QTest::newRow(qPrintable(QStringLiteral("picpopup-%1").arg(size)))
            << QStringLiteral(PICPOPUP_RESOURCES_DIR "/icons/picpopup-%1.png").arg(size) << size;
}

// A larger image is the same picture: where it is opaque, so is the 16 or 32 pixel one it
// stands beside, taken at the same place, and it has both transparent and opaque pixels.
void TestResources::largerImages()
{
    QFETCH(QString, path);
    QFETCH(int, size);
    QImage image(path, "png");
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(image.hasAlphaChannel());
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QString base = size == 32 ? QString(path).replace(QStringLiteral("@2x.png"), QStringLiteral(".ico"))
                                    : QStringLiteral(":/picpopup/app.ico");
    const QImage small = loadImage(base, size == 32 ? 0 : 1);
    QVERIFY2(!small.isNull(), qPrintable(base));
    int transparent = 0, opaque = 0, agree = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int a = qAlpha(image.pixel(x, y));
            transparent += a == 0;
            opaque += a == 255;
            if (a == 255)
                agree += qAlpha(small.pixel(x * small.width() / size, y * small.height() / size)) == 255;
        }
    }
    QVERIFY(transparent > 0 && opaque > 0);
    // Edges differ by a pixel between sizes; the body of the picture does not.
    QVERIFY2(agree >= opaque * 9 / 10, qPrintable(QStringLiteral("%1 of %2 opaque pixels agree").arg(agree).arg(opaque)));
}

QTEST_GUILESS_MAIN(TestResources)
#include "test_resources.moc"
