// The menu at the scale factors 1, 1.25, 1.5 and 2: a repaint covers every device pixel the
// previous paint touched, lines and frame edges are as thick as the scale says, icons are drawn
// from their image of that many device pixels, and the menu opens on the cursor's own device
// pixel.
//
// A scale factor is fixed when the application starts, so each row of the table runs this same
// program again with QT_SCALE_FACTOR set, in a child process that does the checks on the
// window's backing store (what the window system would show) and reports through its exit code.
#include "MenuFixture.h"
#include "MenuWindow.h"
#include "popup_menu/PicPopup_p.h"

#include <picpopup/Color.h>
#include <picpopup/forms/Color.h>

#include <QApplication>
#include <QBackingStore>
#include <QPaintEvent>
#include <QProcess>
#include <QWidget>
#include <QtTest>
#include <qpa/qplatformcursor.h>
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformwindow.h>

#include <cmath>

using namespace picpopup;

using fixture::AddSampleRows;
using sample::CaptionOf;

namespace {

constexpr char kChildVariable[] = "PICPOPUP_SCALE_TEST_CHILD";

// Counts the paints of the menu's client surface.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

// Where a logical coordinate of the window lands in device pixels: nearest, halves up, as the
// window system fills and clips rectangles.
int Device(int logical, qreal scale) { return static_cast<int>(std::floor(logical * scale + 0.5)); }

// The logical pixel that holds a device pixel of the primary screen (whose corner is at 0, 0).
int Logical(int device, qreal scale) { return static_cast<int>(std::floor(device / scale + 0.5)); }

QRgb Colour(picpopup::ColorValue v) { return forms::ResolveColor(v).rgb(); }

// The number of pixels of `colour` from `from` on in the direction `step`.
int Run(const QImage& image, QPoint from, QPoint step, QRgb colour)
{
    int n = 0;
    for (QPoint p = from; image.valid(p) && image.pixel(p) == colour; p += step)
        ++n;
    return n;
}

QString Describe(const QImage& image, QPoint p)
{
    return image.valid(p) ? QColor(image.pixel(p)).name() : QStringLiteral("outside");
}

}  // namespace

// ---- The checks, run inside the child at one scale factor ------------------------------------

class TestAtScale : public QObject {
    Q_OBJECT
private slots:
    void init() { QCursor::setPos(790, 590); }
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }
    void hoverPathMatchesFreshShow();
    void linesAndFramesAreAsThickAsTheScale();
    void menuOpensOnTheCursorsDevicePixel_data();
    void menuOpensOnTheCursorsDevicePixel();
    void rowIconsAreDrawnFromTheImageOfTheirDevicePixels();

private:
    // Shows a sample menu, moves the pointer over the rows of `path` one after the other and
    // gives back the window's backing store once the last highlight is painted.
    void ShowAndHover(const QList<int>& path, QImage& shown);
};

void TestAtScale::ShowAndHover(const QList<int>& path, QImage& shown)
{
    PicPopup m;
    AddSampleRows(m);
    m.ShowMenu(3000, 1500);
    QWidget* top = sample::MenuTopLevel(m);
    QWidget* client = sample::MenuClient(m);
    QVERIFY(top && client);
    PaintCounter counter;
    client->installEventFilter(&counter);
    QVERIFY(QTest::qWaitForWindowExposed(top));
    QTRY_VERIFY(counter.paints > 0);
    for (int row : path) {
        const int before = counter.paints;
        sample::SendMouse(client, QEvent::MouseMove, CaptionOf(row));
        QTRY_COMPARE(m.LastMenu, row);
        QTRY_VERIFY(counter.paints > before);
    }
    QCoreApplication::processEvents();
    QPaintDevice* device = top->backingStore() ? top->backingStore()->paintDevice() : nullptr;
    QVERIFY(device && device->devType() == QInternal::Image);
    shown = static_cast<QImage*>(device)->copy();
    client->removeEventFilter(&counter);
    m.DestroyMenu();
}

void TestAtScale::hoverPathMatchesFreshShow()
{
    QImage hovered, fresh;
    ShowAndHover({0, 1, 2, 3, 4, 2}, hovered);
    if (QTest::currentTestFailed())
        return;
    ShowAndHover({2}, fresh);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(hovered.size(), fresh.size());
    int differ = 0;
    QRect where;
    for (int y = 0; y < fresh.height(); ++y) {
        for (int x = 0; x < fresh.width(); ++x) {
            if (hovered.pixel(x, y) != fresh.pixel(x, y)) {
                ++differ;
                where |= QRect(x, y, 1, 1);
            }
        }
    }
    QVERIFY2(differ == 0, qPrintable(QStringLiteral("%1 device pixels differ, within %2x%3+%4+%5")
                                         .arg(differ).arg(where.width()).arg(where.height())
                                         .arg(where.x()).arg(where.y())));
}

void TestAtScale::linesAndFramesAreAsThickAsTheScale()
{
    PicPopup m;
    AddSampleRows(m);
    m.ShowMenu(3000, 1500);
    QWidget* top = sample::MenuTopLevel(m);
    QWidget* client = sample::MenuClient(m);
    QVERIFY(top && client);
    QVERIFY(QTest::qWaitForWindowExposed(top));
    sample::SendMouse(client, QEvent::MouseMove, CaptionOf(2));
    QTRY_COMPARE(m.LastMenu, 2);
    QCoreApplication::processEvents();
    const qreal s = top->devicePixelRatioF();
    QCOMPARE(s, qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
    // A frame edge is the scale rounded; a line covers its logical pixel's device pixels.
    const int t = std::max(1, int(std::lround(s)));
    QImage image;
    QTRY_VERIFY(!(image = static_cast<QImage*>(top->backingStore()->paintDevice())->copy()).isNull()
                && image.pixel(Device(3, s) + 2, Device(3, s) + 2) != 0);
    QCOMPARE(image.size(), QSize(Device(top->width(), s), Device(top->height(), s)));

    const QRgb light = Colour(picpopup::sys::Light3D), hilight = Colour(picpopup::sys::Highlight3D);
    const QRgb shadow = Colour(picpopup::sys::ButtonShadow), dark = Colour(picpopup::sys::DarkShadow3D);
    QVERIFY(light != hilight && shadow != dark && hilight != shadow);

    // The window's frame: two edges on each side, each t device pixels thick.
    const int w = image.width(), h = image.height();
    const struct Side {
        const char* name;
        QPoint from, step;
        QRgb outer, inner;
    } sides[] = {
        {"left", {0, h / 2}, {1, 0}, light, hilight},
        {"top", {w / 2, 0}, {0, 1}, light, hilight},
        {"right", {w - 1, h / 2}, {-1, 0}, dark, shadow},
        {"bottom", {w / 2, h - 1}, {0, -1}, dark, shadow},
    };
    for (const Side& side : sides) {
        const QPoint inner = side.from + side.step * t;
        const QPoint past = side.from + side.step * (2 * t);
        QVERIFY2(Run(image, side.from, side.step, side.outer) == t && Run(image, inner, side.step, side.inner) == t
                     && image.pixel(past) != side.inner,
                 qPrintable(QStringLiteral("window frame, %1 side: outer edge %2 px, inner edge %3 px, then %4; "
                                           "want %5 px each")
                                .arg(side.name).arg(Run(image, side.from, side.step, side.outer))
                                .arg(Run(image, inner, side.step, side.inner)).arg(Describe(image, past)).arg(t)));
    }

    // The raised frame around row 2's icon: light top and left edge, dark bottom and right one.
    const QPoint origin = client->mapTo(top, QPoint(0, 0));
    auto* c = PicPopupPrivate::LoadedControls(m);
    QVERIFY(c && c->LBLleftUp.Visible() && c->LBLrightDown.Visible());
    const QRect cell = c->LBLleftUp.PixelRect().translated(origin);
    QCOMPARE(c->LBLrightDown.PixelRect().translated(origin), cell);
    const QRect box(QPoint(Device(cell.left(), s), Device(cell.top(), s)),
                    QPoint(Device(cell.left() + cell.width(), s) - 1, Device(cell.top() + cell.height(), s) - 1));
    const QPoint mid = box.center();
    const struct Edge {
        const char* name;
        QPoint from, step;
        QRgb colour;
    } edges[] = {
        {"top", {mid.x(), box.top()}, {0, 1}, hilight},
        {"left", {box.left(), mid.y()}, {1, 0}, hilight},
        {"bottom", {mid.x(), box.bottom()}, {0, -1}, shadow},
        {"right", {box.right(), mid.y()}, {-1, 0}, shadow},
    };
    for (const Edge& edge : edges) {
        const QPoint before = edge.from - edge.step;
        QVERIFY2(Run(image, edge.from, edge.step, edge.colour) == t && image.pixel(before) != edge.colour,
                 qPrintable(QStringLiteral("icon frame, %1 edge: %2 px from its first pixel, %3 before it; want %4 px")
                                .arg(edge.name).arg(Run(image, edge.from, edge.step, edge.colour))
                                .arg(Describe(image, before)).arg(t)));
    }

    // The etched separator: a shadow line right on top of a highlight line, each covering its
    // logical row's device rows, with neither a gap nor an overlap between them.
    QVERIFY(c->LineUP(0).Visible() && c->LineDown(0).Visible());
    const QRect up = c->LineUP(0).PixelRect().translated(origin);
    const QRect down = c->LineDown(0).PixelRect().translated(origin);
    QCOMPARE(up.height(), 1);
    QCOMPARE(down.top(), up.top() + 1);
    const int x = Device(up.left() + up.width() / 2, s);
    const int y0 = Device(up.top(), s), y1 = Device(up.top() + 1, s), y2 = Device(up.top() + 2, s);
    const int upPixels = Run(image, {x, y0}, {0, 1}, shadow), downPixels = Run(image, {x, y1}, {0, 1}, hilight);
    QVERIFY2(upPixels == y1 - y0 && downPixels == y2 - y1 && image.pixel(x, y0 - 1) != shadow,
             qPrintable(QStringLiteral("separator: shadow %1 px, highlight %2 px; want %3 and %4")
                            .arg(upPixels).arg(downPixels).arg(y1 - y0).arg(y2 - y1)));
    for (int pixels : {upPixels, downPixels})
        QVERIFY(pixels == int(std::floor(s)) || pixels == int(std::ceil(s)));
    // Its ends: the first and last device column of its logical extent, and no further.
    const int left = Device(up.left(), s), right = Device(up.left() + up.width(), s) - 1;
    QVERIFY(image.pixel(left, y0) == shadow && image.pixel(left - 1, y0) != shadow);
    QVERIFY(image.pixel(right, y0) == shadow && image.pixel(right + 1, y0) != shadow);
    m.DestroyMenu();
}

void TestAtScale::menuOpensOnTheCursorsDevicePixel_data()
{
    QTest::addColumn<QPoint>("cursor");
    // Odd and even device pixels: at 2x an odd one lies in the middle of a logical pixel.
    QTest::newRow("557,375") << QPoint(557, 375);
    QTest::newRow("558,376") << QPoint(558, 376);
    QTest::newRow("101,99") << QPoint(101, 99);
}

void TestAtScale::menuOpensOnTheCursorsDevicePixel()
{
    QFETCH(QPoint, cursor);
    QPlatformCursor* platformCursor = QGuiApplication::primaryScreen()->handle()->cursor();
    QVERIFY(platformCursor);
    platformCursor->setPos(cursor);
    QCOMPARE(platformCursor->pos(), cursor);
    PicPopup m;
    AddSampleRows(m);
    m.ShowMenu();
    QWidget* top = sample::MenuTopLevel(m);
    QVERIFY(top);
    QVERIFY(QTest::qWaitForWindowExposed(top));
    QPlatformWindow* native = top->windowHandle()->handle();
    QVERIFY(native);
    QTRY_COMPARE(native->geometry().topLeft(), cursor);
    const qreal s = top->devicePixelRatioF();
    // Shown at a point in twips it goes where Qt maps that point, also at the cursor's own
    // logical pixel: only a show at the cursor takes the cursor's device pixel.
    const QPoint logical(Logical(cursor.x(), s), Logical(cursor.y(), s));
    m.ShowMenu(logical.x() * 15, logical.y() * 15);
    QTRY_COMPARE(native->geometry().topLeft(), QPoint(Device(logical.x(), s), Device(logical.y(), s)));
    // Elsewhere, too, and back to the cursor.
    m.ShowMenu(3000, 1500);
    QTRY_COMPARE(native->geometry().topLeft(), QPoint(Device(200, s), Device(100, s)));
    m.ShowMenu();
    QTRY_COMPARE(native->geometry().topLeft(), cursor);
    m.DestroyMenu();
}

// At 2x a row's 16 x 16 icon is its 32 x 32 image pixel for pixel, at 1x its 16 x 16 one.
void TestAtScale::rowIconsAreDrawnFromTheImageOfTheirDevicePixels()
{
    PicPopup m;
    AddSampleRows(m);
    m.ShowMenu(3000, 1500);
    QWidget* top = sample::MenuTopLevel(m);
    QWidget* client = sample::MenuClient(m);
    QVERIFY(top && client);
    QVERIFY(QTest::qWaitForWindowExposed(top));
    const qreal s = top->devicePixelRatioF();
    if (s != 1 && s != 2)
        QSKIP("a scale between the images' sizes draws a scaled image");
    QImage image;
    QTRY_VERIFY(!(image = static_cast<QImage*>(top->backingStore()->paintDevice())->copy()).isNull()
                && image.pixel(Device(3, s) + 2, Device(3, s) + 2) != 0);
    auto* c = PicPopupPrivate::LoadedControls(m);
    const QPoint origin = client->mapTo(top, QPoint(0, 0));
    const struct {
        int row;
        const char* name;
    } rows[] = {{0, "icon_a"}, {1, "icon_b"}, {2, "icon_c"}, {4, "icon_d"}};
    for (const auto& row : rows) {
        const QString file = s == 2 ? QStringLiteral(":/picpopup/%1@2x.png").arg(QLatin1String(row.name))
                                    : QStringLiteral(":/picpopup/%1.ico").arg(QLatin1String(row.name));
        const QImage want = QImage(file).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(want.size(), QSize(16, 16) * s);
        const QRect icon = c->IMenu(row.row).PixelRect().translated(origin);
        const QPoint corner(Device(icon.left(), s), Device(icon.top(), s));
        int compared = 0;
        for (int y = 0; y < want.height(); ++y) {
            for (int x = 0; x < want.width(); ++x) {
                if (qAlpha(want.pixel(x, y)) != 255)
                    continue;
                ++compared;
                QVERIFY2(image.pixel(corner + QPoint(x, y)) == want.pixel(x, y),
                         qPrintable(QStringLiteral("%1 at %2,%3: %4, the image has %5").arg(file).arg(x).arg(y)
                                        .arg(Describe(image, corner + QPoint(x, y)))
                                        .arg(QColor(want.pixel(x, y)).name())));
            }
        }
        QVERIFY(compared > 0);
    }
    m.DestroyMenu();
}

// ---- The table: one child process per scale factor -------------------------------------------

class TestScale : public QObject {
    Q_OBJECT
private slots:
    void hoverPathMatchesFreshShow_data() { Scales(); }
    void hoverPathMatchesFreshShow() { RunAtScale("hoverPathMatchesFreshShow"); }
    void linesAndFramesAreAsThickAsTheScale_data() { Scales(); }
    void linesAndFramesAreAsThickAsTheScale() { RunAtScale("linesAndFramesAreAsThickAsTheScale"); }
    void menuOpensOnTheCursorsDevicePixel_data() { Scales(); }
    void menuOpensOnTheCursorsDevicePixel() { RunAtScale("menuOpensOnTheCursorsDevicePixel"); }
    void rowIconsAreDrawnFromTheImageOfTheirDevicePixels_data() { Scales(); }
    void rowIconsAreDrawnFromTheImageOfTheirDevicePixels() { RunAtScale("rowIconsAreDrawnFromTheImageOfTheirDevicePixels"); }

private:
    static void Scales()
    {
        QTest::addColumn<QString>("scale");
        for (const char* s : {"1", "1.25", "1.5", "2"})
            QTest::newRow(s) << QString::fromLatin1(s);
    }
    static void RunAtScale(const char* check)
    {
        QFETCH(QString, scale);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
        env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(check)});
        QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
        // A deadline for a hung child, not a measure of its speed.
        QVERIFY2(child.waitForFinished(300000), "the child did not finish");
        const QString output = QString::fromLocal8Bit(child.readAll());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        QApplication app(argc, argv);
        TestAtScale checks;
        return QTest::qExec(&checks, argc, argv);
    }
    QCoreApplication app(argc, argv);
    TestScale table;
    return QTest::qExec(&table, argc, argv);
}

#include "test_scale.moc"
