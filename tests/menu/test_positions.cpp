// Window positions are limited to what X11 represents (16-bit signed pixels): a position past
// that range is clamped, so the window is where Left and Top say and, placed off the screen,
// stays off it, instead of wrapping around onto the screen.
#include "MenuFixture.h"
#include "MenuWindow.h"
#include "popup_menu/PicPopup_p.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace picpopup;

class TestPositions : public QObject {
    Q_OBJECT
private slots:
    void showMenuClampsToTheWindowSystem_data();
    void showMenuClampsToTheWindowSystem();
    void notANumberPlacesAtZero();
};

void TestPositions::showMenuClampsToTheWindowSystem_data()
{
    QTest::addColumn<int>("left");  // twips, as given to ShowMenu
    QTest::addColumn<int>("top");
    QTest::addColumn<QPoint>("pixels");  // where the window must be
    QTest::addColumn<bool>("onScreen");
    constexpr int kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
    QTest::addRow("on the screen") << 1500 << 3000 << QPoint(100, 200) << true;
    QTest::addRow("the last pixel X11 represents") << 491505 << 491505 << QPoint(32767, 32767) << false;
    QTest::addRow("65536 px, which wraps to 0") << 983040 << 983040 << QPoint(32767, 32767) << false;
    QTest::addRow("INT_MAX") << kMax << kMax << QPoint(32767, 32767) << false;
    QTest::addRow("the first pixel X11 represents") << -491520 << -491520 << QPoint(-32768, -32768) << false;
    QTest::addRow("-65536 px") << -983040 << -983040 << QPoint(-32768, -32768) << false;
    QTest::addRow("INT_MIN") << kMin << kMin << QPoint(-32768, -32768) << false;
    QTest::addRow("left on the screen, top past the range") << 1500 << 983040 << QPoint(100, 32767) << false;
    QTest::addRow("left past the range, top on the screen") << kMax << 3000 << QPoint(32767, 200) << false;
}

void TestPositions::showMenuClampsToTheWindowSystem()
{
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(QPoint, pixels);
    QFETCH(bool, onScreen);
    PicPopup m;
    fixture::AddSampleRows(m);
    m.ShowMenu(left, top);
    QWidget* w = sample::MenuTopLevel(m);
    QVERIFY(w);
    QCOMPARE(w->geometry().topLeft(), pixels);
    QCOMPARE(PicPopupPrivate::get(m).Left(), float(pixels.x() * 15));
    QCOMPARE(PicPopupPrivate::get(m).Top(), float(pixels.y() * 15));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(screen.intersects(w->geometry()), onScreen);
}

void TestPositions::notANumberPlacesAtZero()
{
    PicPopup m;
    fixture::AddSampleRows(m);
    m.ShowMenu(1500, 1500);
    PicPopupPrivate::get(m).setLeft(std::nanf(""));
    PicPopupPrivate::get(m).setTop(std::nanf(""));
    QCOMPARE(PicPopupPrivate::get(m).Left(), 0.0f);
    QCOMPARE(PicPopupPrivate::get(m).Top(), 0.0f);
}

QTEST_MAIN(TestPositions)
#include "test_positions.moc"
