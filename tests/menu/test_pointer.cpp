// Pointer tracking through real mouse events on the menu window: highlight, frame, events.
#include "MenuFixture.h"
#include "MenuWindow.h"
#include "popup_menu/PicPopup_p.h"

#include <picpopup/forms/Color.h>

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QPaintEvent>
#include <QWidget>
#include <QtTest>

using namespace picpopup;

using fixture::Icon;
using sample::CaptionOf;

namespace {

// The strip is the row's LBLtop label. One pixel below the band's top at x 40 hits the strip
// rather than the caption, and x 40 is clear of the icon.
QPoint StripOf(int row) { return QPoint(40, sample::BandTop(row) + 1); }
QPoint IconOf(int row) { return QPoint(8, sample::BandTop(row) + 8); }

// Collects the regions the menu's client surface repaints.
struct PaintSpy : QObject {
    // Adds up over successive paint events, so it must be reset just before the action being
    // measured.
    QRegion painted;
    // Returning false lets the event go on to the widget, so the menu still paints while it is
    // watched.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

}  // namespace

// Qt Test runs init and cleanup around every test function and every data row, so no test depends
// on the LastMenu or highlight another one left. The menu, its client widget and the event log r
// come from the fixture base.
class TestPointer : public QObject, fixture::SampleMenuTest {
    Q_OBJECT
private slots:
    void init() { Start(); }
    void cleanup() { Stop(); }
    void enteringRowsRaisesOnceAndHighlights();
    void stateSeenInsideMouseMove();
    void guardOnLastRowAfterBuildingAndHide();
    void frameFollowsIcon_data();
    void frameFollowsIcon();
    void pressReleaseClickOrder_data();
    void pressReleaseClickOrder();
    void clickHidesKeepingHighlight();
    void otherButtonsMakeNoClick();
    void tagIsACopy();
    void movesOffRowsKeepHighlight();
    void enteringRowActivatesMenu();
    void hoverRepaintsOnlyTheChangedRows();
    void receiverThatHidesDuringMouseMove();
    void receiverThatDestroysDuringMouseMove();
    void receiverThatBreaksLastMenuDuringMouseMove();

private:
    // Kept out of the slots section, because Qt Test would run a private slot as a test of its
    // own.
    void Open();
};

// Shows the menu and fetches its client surface again. ShowMenu takes 15 units to the pixel, so
// 3000,1500 is pixel 200,100, and the client begins 3 pixels further in on both axes. Tests that
// show the menu a second time call this again.
void TestPointer::Open()
{
    m->ShowMenu(3000, 1500);
    client = sample::MenuClient(*m);
    QVERIFY(client);
    QCOMPARE(client->mapToGlobal(QPoint(0, 0)), QPoint(203, 103));
}

void TestPointer::enteringRowsRaisesOnceAndHighlights()
{
    Open();
    auto* c = PicPopupPrivate::LoadedControls(*m);
    // Four moves over caption, strip and icon of one row must log a single event: once LastMenu is
    // 1, further moves in row 1 are not a new entry.
    QTest::mouseMove(client, CaptionOf(1));
    QTest::mouseMove(client, CaptionOf(1) + QPoint(5, 1));  // within the row
    QTest::mouseMove(client, StripOf(1));                  // its strip
    QTest::mouseMove(client, IconOf(1));                   // its icon
    QCOMPARE(r.log, QStringList{"MouseMove 1 tag="});
    QCOMPARE(m->LastMenu, 1);
    QCOMPARE(c->LBLmenu(1).BackColor(), m->BackColorOver);
    QCOMPARE(c->LBLmenu(1).ForeColor(), m->ForeColorOver);
    QCOMPARE(c->LBLtop(1).BackColor(), m->BackColorOver);
    QCOMPARE(c->LBLtop(1).ForeColor(), picpopup::sys::ButtonText);  // the strip's text colour stays
    // Entering row 4 must also undo row 1, whose caption and strip return to the form's own
    // colours.
    QTest::mouseMove(client, CaptionOf(4));
    QCOMPARE(r.log.last(), QStringLiteral("MouseMove 4 tag=exit"));
    QCOMPARE(c->LBLmenu(1).BackColor(), PicPopupPrivate::get(*m).BackColor());
    QCOMPARE(c->LBLmenu(1).ForeColor(), PicPopupPrivate::get(*m).ForeColor());
    QCOMPARE(c->LBLtop(1).BackColor(), PicPopupPrivate::get(*m).BackColor());
    QCOMPARE(c->LBLmenu(4).BackColor(), m->BackColorOver);
    QCOMPARE(r.log.size(), 2);
}

// Pins the order inside one entry: the event is raised first, while LastMenu and both rows'
// colours are still the old ones. The colours are applied afterwards, so a receiver can still
// change the colour its own row gets.
void TestPointer::stateSeenInsideMouseMove()
{
    Open();
    auto* c = PicPopupPrivate::LoadedControls(*m);
    // Makes row 0 the highlighted one, so the receiver has an old row to look at when row 2 is
    // entered.
    QTest::mouseMove(client, CaptionOf(0));
    int lastMenuInside = -1;
    picpopup::ColorValue oldRowInside = 0, newRowInside = 0;
    r.inside = [&](const QString& ev, int32_t) {
        if (ev != QLatin1String("MouseMove"))
            return;
        lastMenuInside = m->LastMenu;
        oldRowInside = c->LBLmenu(0).BackColor();
        newRowInside = c->LBLmenu(2).BackColor();
        m->BackColorOver = picpopup::RGB(1, 2, 3);  // read after the event
    };
    QTest::mouseMove(client, CaptionOf(2));
    QCOMPARE(lastMenuInside, 0);
    QCOMPARE(oldRowInside, picpopup::sys::Highlight);
    QCOMPARE(newRowInside, PicPopupPrivate::get(*m).BackColor());
    QCOMPARE(c->LBLmenu(2).BackColor(), picpopup::RGB(1, 2, 3));
}

void TestPointer::guardOnLastRowAfterBuildingAndHide()
{
    Open();
    auto* c = PicPopupPrivate::LoadedControls(*m);
    // Building leaves LastMenu on the last row added, row 4, so entering that row first looks like
    // no change: no event and no highlight.
    QTest::mouseMove(client, CaptionOf(4));
    QVERIFY(r.log.isEmpty());
    QCOMPARE(c->LBLmenu(4).BackColor(), PicPopupPrivate::get(*m).BackColor());
    QTest::mouseMove(client, CaptionOf(3));
    QTest::mouseMove(client, CaptionOf(4));
    QCOMPARE(r.log, (QStringList{"MouseMove 3 tag=", "MouseMove 4 tag=exit"}));
    m->HideMenu();
    r.log.clear();
    Open();
    // Entering row 2 moves LastMenu away from 4, so the following move to row 4 counts as an entry
    // again.
    QTest::mouseMove(client, CaptionOf(2));
    QTest::mouseMove(client, CaptionOf(4));  // after HideMenu the guard names row 4 again...
    QCOMPARE(r.log, (QStringList{"MouseMove 2 tag=", "MouseMove 4 tag=exit"}));
    m->HideMenu();
    r.log.clear();
    Open();
    QTest::mouseMove(client, CaptionOf(4));  // ...so a first entry into it does nothing
    QVERIFY(r.log.isEmpty());
}

// Tops are in units of 15 to the pixel. Rows are 19 pixels apart, so row 2 starts at 38 pixels, or
// 570. The separator adds 10 before row 4: 4 * 19 + 10 = 86 pixels, or 1290. Row 3 has no icon, so
// its top is not compared.
void TestPointer::frameFollowsIcon_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("frame");
    QTest::addColumn<float>("top");
    QTest::addRow("New") << 0 << true << 0.0f;
    QTest::addRow("Save") << 2 << true << 570.0f;
    QTest::addRow("Save as ...") << 3 << false << 0.0f;
    QTest::addRow("Exit") << 4 << true << 1290.0f;
}

void TestPointer::frameFollowsIcon()
{
    QFETCH(int, row);
    QFETCH(bool, frame);
    QFETCH(float, top);
    Open();
    auto* c = PicPopupPrivate::LoadedControls(*m);
    // Without this, row 4 would still be in LastMenu from building and its entry would be ignored.
    // Row 1 has an icon and so shows the frame, which means row 3 passes only if entering it hides
    // the frame again.
    QTest::mouseMove(client, CaptionOf(row == 1 ? 0 : 1));  // enter another row first
    QTest::mouseMove(client, CaptionOf(row));
    QCOMPARE(c->LBLleftUp.Visible(), frame);
    QCOMPARE(c->LBLrightDown.Visible(), frame);
    if (frame) {
        QCOMPARE(c->LBLleftUp.Top(), top);
        QCOMPARE(c->LBLrightDown.Top(), top);
        QCOMPARE(c->LBLleftUp.Left(), 0.0f);
        // Drawn: light top-left, dark bottom-right, the icon in front.
        QTRY_VERIFY(client->isVisible());
        const QImage img = client->grab().toImage();
        // Back to pixels: 570 gives y 38. The frame is 19 pixels square, so its far edges are at
        // offset 18, and x 30 lies outside it on the highlighted band.
        const int y = int(top / 15);
        QCOMPARE(img.pixelColor(8, y).rgb(), forms::ResolveColor(picpopup::sys::Highlight3D).rgb());
        QCOMPARE(img.pixelColor(0, y + 8).rgb(), forms::ResolveColor(picpopup::sys::Highlight3D).rgb());
        QCOMPARE(img.pixelColor(8, y + 18).rgb(), forms::ResolveColor(picpopup::sys::ButtonShadow).rgb());
        QCOMPARE(img.pixelColor(18, y + 8).rgb(), forms::ResolveColor(picpopup::sys::ButtonShadow).rgb());
        QCOMPARE(img.pixelColor(30, y + 2).rgb(), forms::ResolveColor(picpopup::sys::Highlight).rgb());  // the band
    }
}

// Caption and strip report down, up and click, while an icon reports only the click, even where
// the row's icon is empty. The separator reports nothing.
void TestPointer::pressReleaseClickOrder_data()
{
    QTest::addColumn<QPoint>("where");
    QTest::addColumn<QStringList>("expected");
    QTest::addRow("caption") << CaptionOf(2)
                             << QStringList{"MouseDown 2 tag= button=1 shift=0", "MouseUp 2 tag= button=1 shift=0",
                                            "Click 2 tag="};
    QTest::addRow("strip") << StripOf(4)
                           << QStringList{"MouseDown 4 tag=exit button=1 shift=0",
                                          "MouseUp 4 tag=exit button=1 shift=0", "Click 4 tag=exit"};
    QTest::addRow("icon") << IconOf(1) << QStringList{"Click 1 tag="};
    QTest::addRow("row without icon") << QPoint(3, 19 * 3 + 10)
                                      << QStringList{"Click 3 tag="};  // its empty icon lies in front
    QTest::addRow("separator") << QPoint(40, 80) << QStringList{};
}

void TestPointer::pressReleaseClickOrder()
{
    QFETCH(QPoint, where);
    QFETCH(QStringList, expected);
    Open();
    // The pointer enters the row first and the log is then cleared, leaving only what the press
    // and release raise.
    QTest::mouseMove(client, where);
    r.log.clear();
    const int lastMenu = m->LastMenu;
    QTest::mousePress(client, Qt::LeftButton, {}, where);
    QCOMPARE(m->LastMenu, lastMenu);  // a press changes nothing
    QTest::mouseRelease(client, Qt::LeftButton, {}, where);
    QCOMPARE(r.log, expected);
    // A click hides the menu; the separator, with no expected events, must leave it showing.
    QCOMPARE(PicPopupPrivate::get(*m).Visible(), expected.isEmpty());
}

// The menu is already hidden when Click is raised, and no Closed event comes with it. Unlike
// HideMenu, hiding by a click leaves LastMenu on the clicked row.
void TestPointer::clickHidesKeepingHighlight()
{
    Open();
    auto* c = PicPopupPrivate::LoadedControls(*m);
    QTest::mouseMove(client, CaptionOf(1));
    bool hiddenInsideClick = false;
    r.inside = [&](const QString& ev, int32_t) {
        if (ev == QLatin1String("Click"))
            hiddenInsideClick = !PicPopupPrivate::get(*m).Visible();
    };
    QTest::mouseClick(client, Qt::LeftButton, {}, CaptionOf(1));
    QVERIFY(hiddenInsideClick);
    QVERIFY(!r.log.contains("Closed"));
    QCOMPARE(m->LastMenu, 1);
    QCOMPARE(c->LBLmenu(1).BackColor(), m->BackColorOver);
    QVERIFY(c->LBLleftUp.Visible());
    Open();
    QCOMPARE(c->LBLmenu(1).BackColor(), m->BackColorOver);  // still highlighted when shown again
}

// Right and middle buttons report as 2 and 4. The shift value adds 1 for Shift, 2 for Control and
// 4 for Alt, so Shift with Control gives 3. Neither button raises Click or hides the menu.
void TestPointer::otherButtonsMakeNoClick()
{
    Open();
    QTest::mouseMove(client, CaptionOf(0));
    r.log.clear();
    QTest::mousePress(client, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, CaptionOf(0));
    QTest::mouseRelease(client, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, CaptionOf(0));
    QTest::mouseClick(client, Qt::MiddleButton, Qt::AltModifier, CaptionOf(0));
    QCOMPARE(r.log, (QStringList{"MouseDown 0 tag= button=2 shift=3", "MouseUp 0 tag= button=2 shift=3",
                                 "MouseDown 0 tag= button=4 shift=4", "MouseUp 0 tag= button=4 shift=4"}));
    QVERIFY(PicPopupPrivate::get(*m).Visible());
}

void TestPointer::tagIsACopy()
{
    Open();
    auto* c = PicPopupPrivate::LoadedControls(*m);
    // Row 3 comes first so that moving to row 4 raises an event, giving the receiver a tag to
    // overwrite. Both the label's Tag and the next event must still say exit.
    QTest::mouseMove(client, CaptionOf(3));
    QTest::mouseMove(client, CaptionOf(4));  // the receiver overwrites its Tag
    QTest::mouseClick(client, Qt::LeftButton, {}, CaptionOf(4));
    QCOMPARE(c->LBLmenu(4).Tag(), QStringLiteral("exit"));
    QCOMPARE(r.log.last(), QStringLiteral("Click 4 tag=exit"));
}

void TestPointer::movesOffRowsKeepHighlight()
{
    Open();
    auto* c = PicPopupPrivate::LoadedControls(*m);
    QTest::mouseMove(client, CaptionOf(2));
    // The separator, the last pixel column of row 2's icon frame, and a point outside the client:
    // none may raise an event or clear row 2.
    for (QPoint p : {QPoint(40, 80), QPoint(18, 19 * 2 + 10), QPoint(-5, -5)})
        QTest::mouseMove(client, p);
    QCOMPARE(r.log.size(), 1);
    QCOMPARE(m->LastMenu, 2);
    QCOMPARE(c->LBLmenu(2).BackColor(), m->BackColorOver);
}

void TestPointer::enteringRowActivatesMenu()
{
    Open();
    QWidget* menu = client->window();
    // Showing the menu does not activate it; entering a row does. Activation arrives later from
    // the window system, hence the waiting checks, and focus must land on the menu's line edit.
    QVERIFY(!menu->isActiveWindow());
    QTest::mouseMove(client, CaptionOf(1));
    QTRY_VERIFY(menu->isActiveWindow());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(menu->findChild<QLineEdit*>()));
}

void TestPointer::hoverRepaintsOnlyTheChangedRows()
{
    Open();
    QTest::mouseMove(client, CaptionOf(0));
    PaintSpy spy;
    client->installEventFilter(&spy);
    // Lets the paints still owed for showing the menu and highlighting row 0 happen now, so they
    // are not counted against the next move.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    spy.painted = QRegion();
    QTest::mouseMove(client, CaptionOf(1));
    QTRY_VERIFY(!spy.painted.isEmpty());
    const QRect bounds = spy.painted.boundingRect();
    // Rows 0 and 1 together cover y 0 to 37, two bands of 19 pixels, so a repaint reaching 38
    // would have touched row 2.
    QVERIFY2(bounds.top() >= 0 && bounds.bottom() < 38, qPrintable(QStringLiteral("repainted %1,%2 %3x%4")
                                                                     .arg(bounds.x()).arg(bounds.y())
                                                                     .arg(bounds.width()).arg(bounds.height())));
    client->removeEventFilter(&spy);
}

// A receiver that hides the menu while the pointer enters a row: the row is highlighted for
// the next show, and the hidden window is not activated.
void TestPointer::receiverThatHidesDuringMouseMove()
{
    Open();
    auto* c = PicPopupPrivate::LoadedControls(*m);
    r.inside = [&](const QString& ev, int32_t) {
        if (ev == QLatin1String("MouseMove"))
            m->HideMenu();
    };
    QTest::mouseMove(client, CaptionOf(1));
    QVERIFY(!PicPopupPrivate::get(*m).Visible());
    // The entry is completed after the receiver returns, so LastMenu ends on row 1 whatever
    // HideMenu did to it.
    QCOMPARE(m->LastMenu, 1);
    QCOMPARE(c->LBLmenu(1).BackColor(), m->BackColorOver);
    QVERIFY(!client->window()->isActiveWindow());
}

void TestPointer::receiverThatDestroysDuringMouseMove()
{
    Open();
    r.inside = [&](const QString& ev, int32_t) {
        if (ev == QLatin1String("MouseMove"))
            m->DestroyMenu();
    };
    // Once the receiver has destroyed the menu, the entry must stop: LastMenu stays at 4 instead
    // of becoming 1. Afterwards only the menu object and the log are read, not the client or the
    // controls.
    QTest::mouseMove(client, CaptionOf(1));
    QCOMPARE(r.log, QStringList{"MouseMove 1 tag="});
    QVERIFY(!PicPopupPrivate::get(*m).IsLoaded());
    QCOMPARE(m->LastMenu, 4);
}

// LastMenu naming no row makes the un-highlight step fail: reported, and the program goes on.
void TestPointer::receiverThatBreaksLastMenuDuringMouseMove()
{
    Open();
    auto* c = PicPopupPrivate::LoadedControls(*m);
    r.inside = [&](const QString& ev, int32_t) {
        if (ev == QLatin1String("MouseMove"))
            m->LastMenu = -1;
    };
    QTest::mouseMove(client, CaptionOf(1));
    // The failed step ends the entry before row 1 is highlighted or recorded, so LastMenu keeps
    // the receiver's -1.
    QCOMPARE(m->LastMenu, -1);
    QCOMPARE(c->LBLmenu(1).BackColor(), PicPopupPrivate::get(*m).BackColor());
    // The receiver must go first, or the next entry would set -1 again. With LastMenu naming an
    // existing row, entering row 2 then works normally.
    r.inside = nullptr;
    m->LastMenu = 0;
    QTest::mouseMove(client, CaptionOf(2));
    QCOMPARE(m->LastMenu, 2);
    QCOMPARE(c->LBLmenu(2).BackColor(), m->BackColorOver);
}

QTEST_MAIN(TestPointer)
#include "test_pointer.moc"
