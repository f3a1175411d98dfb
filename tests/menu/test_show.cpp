// Showing, placing and hiding the menu window on the offscreen platform.
#include "MenuFixture.h"
#include "MenuWindow.h"
#include "popup_menu/PicPopup_p.h"

#include <picpopup/Error.h>
#include <picpopup/forms/Accessibility.h>
#include <picpopup/forms/NativeWindow.h>

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>
#include <QtTest>

using namespace picpopup;

using fixture::AddSampleRows;
using fixture::Recorder;

namespace {

QWidget* MenuWindow(PicPopup& m)
{
    return sample::MenuTopLevel(m);
}

}  // namespace

class TestShow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sizesTheWindowToItsRows();
    void emptyMenuStillTreatsElementZero();
    void placesAtCursorIgnoringTop();
    void placesAtGivenPointUnchanged_data();
    void placesAtGivenPointUnchanged();
    void showsWithoutActivationAboveOthers();
    void separatorsFollowClientWidth();
    void noResizeWhenSizeUnchanged();
    void hideMenuResetsAndRaisesClosedEachTime();
    void hideMenuWithBadLastMenuFailsAfterHiding();
    void showOnShownMenuKeepsHighlight();
    void showOnMovesBetweenBands();
    void showOnUnknownHandleDoesNothing();
    void textBoxFocusLossHidesQuietly();
    void menuTallerThanTheScreen();
    void entryAddedWhileShown_data();
    void entryAddedWhileShown();
    void growingWhileShownKeepsEveryRowRight_data();
    void growingWhileShownKeepsEveryRowRight();
};

// Keep the pointer away from where the tests put their menus, so no hover comes in between.
void TestShow::init()
{
    QCursor::setPos(790, 590);
}

void TestShow::cleanup()
{
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestShow::sizesTheWindowToItsRows()
{
    PicPopup m;
    AddSampleRows(m);
    m.ShowMenu(1500, 1500);
    const int32_t maxWidth = PicPopupPrivate::Inspect(m).MaxWidth;
    QCOMPARE(PicPopupPrivate::get(m).Height(), 1665.0f);
    QCOMPARE(PicPopupPrivate::get(m).Width(), float(maxWidth + 90));
    QWidget* w = MenuWindow(m);
    QVERIFY(w);
    QCOMPARE(w->size(), QSize((maxWidth + 90) / 15, 111));
    QCOMPARE(w->pos(), QPoint(100, 100));
    QVERIFY(w->isVisible());
    auto* c = PicPopupPrivate::LoadedControls(m);
    for (int i = 0; i <= 4; ++i) {
        QVERIFY(!c->LBLmenu(i).AutoSize());
        QCOMPARE(c->LBLmenu(i).Width(), float(maxWidth));
        QCOMPARE(c->LBLmenu(i).Height(), 225.0f);
        QCOMPARE(c->LBLtop(i).Width(), float(maxWidth));
        QCOMPARE(c->LBLmenu(i).Top(), c->LBLtop(i).Top() + 60);  // places stay
    }
    m.DestroyMenu();
}

void TestShow::emptyMenuStillTreatsElementZero()
{
    PicPopup m;
    m.ShowMenu(0, 0);
    QCOMPARE(PicPopupPrivate::get(m).Height(), 90.0f);
    QCOMPARE(PicPopupPrivate::get(m).Width(), 180.0f);
    auto* c = PicPopupPrivate::LoadedControls(m);
    QVERIFY(!c->LBLmenu(0).AutoSize());
    QCOMPARE(c->LBLmenu(0).Width(), 90.0f);
    QCOMPARE(c->LBLmenu(0).Height(), 225.0f);
    QCOMPARE(c->LBLtop(0).Width(), 90.0f);
    // The invisible template lines are stretched all the same.
    QCOMPARE(c->LineUP(0).X2(), PicPopupPrivate::get(m).ScaleWidth() - 30);
    QCOMPARE(c->LineDown(0).X2(), PicPopupPrivate::get(m).ScaleWidth() - 30);
    m.DestroyMenu();
}

void TestShow::placesAtCursorIgnoringTop()
{
    PicPopup m;
    AddSampleRows(m);
    QCursor::setPos(100, 200);
    QTRY_COMPARE(QCursor::pos(), QPoint(100, 200));
    m.ShowMenu(-1, 500);
    QCOMPARE(PicPopupPrivate::get(m).Left(), 1500.0f);
    QCOMPARE(PicPopupPrivate::get(m).Top(), 3000.0f);
    QCOMPARE(MenuWindow(m)->pos(), QPoint(100, 200));
    // Called without arguments it opens at the cursor too.
    m.HideMenu();
    QCursor::setPos(7, 9);
    QTRY_COMPARE(QCursor::pos(), QPoint(7, 9));
    m.ShowMenu();
    QCOMPARE(MenuWindow(m)->pos(), QPoint(7, 9));
    m.DestroyMenu();
}

void TestShow::placesAtGivenPointUnchanged_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<QPoint>("pixels");
    QTest::addRow("top -1 is a coordinate") << 1200 << -1 << QPoint(80, 0);
    QTest::addRow("past the right edge") << 30000 << 15000 << QPoint(2000, 1000);
    QTest::addRow("left of the screen") << -1500 << 300 << QPoint(-100, 20);
}

void TestShow::placesAtGivenPointUnchanged()
{
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(QPoint, pixels);
    QCursor::setPos(300, 300);
    PicPopup m;
    AddSampleRows(m);
    m.ShowMenu(left, top);
    QCOMPARE(MenuWindow(m)->pos(), pixels);
    m.DestroyMenu();
}

void TestShow::showsWithoutActivationAboveOthers()
{
    PicPopup m;
    AddSampleRows(m);
    m.ShowMenu(0, 0);
    QWidget* w = MenuWindow(m);
    QVERIFY(w->isVisible());
    // A popup no window manager manages: above the others as it maps, out of every taskbar.
    QVERIFY(w->windowFlags() & Qt::X11BypassWindowManagerHint);
    QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(w->testAttribute(Qt::WA_X11NetWmWindowTypePopupMenu));
    QVERIFY(w->testAttribute(Qt::WA_ShowWithoutActivating));
    QVERIFY(!w->isActiveWindow());
    m.DestroyMenu();
}

void TestShow::separatorsFollowClientWidth()
{
    PicPopup m;
    AddSampleRows(m);
    m.AddItem(QStringLiteral("-"));
    m.ShowMenu(0, 0);
    auto* c = PicPopupPrivate::LoadedControls(m);
    const float right = PicPopupPrivate::get(m).ScaleWidth() - 30;
    QCOMPARE(PicPopupPrivate::get(m).ScaleWidth(), PicPopupPrivate::get(m).Width() - 90);
    for (int j = 0; j <= 1; ++j) {
        QCOMPARE(c->LineUP(j).X2(), right);
        QCOMPARE(c->LineDown(j).X2(), right);
        QCOMPARE(c->LineUP(j).X1(), 15.0f);
    }
    QCOMPARE(c->LineUP(1).Y1(), 1635.0f);
    m.DestroyMenu();
}

void TestShow::noResizeWhenSizeUnchanged()
{
    PicPopup m;
    AddSampleRows(m);
    m.ShowMenu(0, 0);
    auto* c = PicPopupPrivate::LoadedControls(m);
    c->LineUP(0).setX2(100);  // a Resize would stretch it again
    m.ShowMenu(600, 600);
    QCOMPARE(c->LineUP(0).X2(), 100.0f);
    m.AddItem(QStringLiteral("Another row"));
    m.ShowMenu(600, 600);  // taller now: Resize runs
    QCOMPARE(c->LineUP(0).X2(), PicPopupPrivate::get(m).ScaleWidth() - 30);
    m.DestroyMenu();
}

void TestShow::hideMenuResetsAndRaisesClosedEachTime()
{
    PicPopup m;
    AddSampleRows(m);
    Recorder r;
    m.BindEvents(&r);
    auto* c = PicPopupPrivate::LoadedControls(m);
    m.LastMenu = 1;
    c->LBLmenu(1).setBackColor(m.BackColorOver);
    c->LBLmenu(1).setForeColor(m.ForeColorOver);
    c->LBLtop(1).setBackColor(m.BackColorOver);
    c->LBLleftUp.setVisible(true);
    c->LBLrightDown.setVisible(true);
    bool hiddenInsideClosed = false;
    int lastMenuInsideClosed = -1;
    r.inside = [&](const QString&, int32_t) {
        hiddenInsideClosed = !PicPopupPrivate::get(m).Visible();
        lastMenuInsideClosed = m.LastMenu;
    };
    m.HideMenu();  // on a menu that was never shown
    QCOMPARE(r.log, QStringList{QStringLiteral("Closed")});
    QVERIFY(hiddenInsideClosed);
    QCOMPARE(lastMenuInsideClosed, 4);
    QCOMPARE(c->LBLmenu(1).BackColor(), PicPopupPrivate::get(m).BackColor());
    QCOMPARE(c->LBLmenu(1).ForeColor(), PicPopupPrivate::get(m).ForeColor());
    QCOMPARE(c->LBLtop(1).BackColor(), PicPopupPrivate::get(m).BackColor());
    QVERIFY(!c->LBLleftUp.Visible() && !c->LBLrightDown.Visible());
    m.HideMenu();
    QCOMPARE(r.log.size(), 2);
    m.DestroyMenu();
}

void TestShow::hideMenuWithBadLastMenuFailsAfterHiding()
{
    PicPopup m;
    AddSampleRows(m);
    Recorder r;
    m.BindEvents(&r);
    m.ShowMenu(0, 0);
    m.LastMenu = 99;
    QVERIFY_THROWS_EXCEPTION(picpopup::Error, m.HideMenu());
    QVERIFY(!PicPopupPrivate::get(m).Visible());
    QVERIFY(r.log.isEmpty());
    QCOMPARE(m.LastMenu, 99);
    m.DestroyMenu();
}

void TestShow::showOnShownMenuKeepsHighlight()
{
    PicPopup m;
    AddSampleRows(m);
    m.ShowMenu(0, 0);
    auto* c = PicPopupPrivate::LoadedControls(m);
    m.LastMenu = 2;
    c->LBLmenu(2).setBackColor(m.BackColorOver);
    c->LBLleftUp.setVisible(true);
    m.ShowMenu(300, 300);
    QCOMPARE(m.LastMenu, 2);
    QCOMPARE(c->LBLmenu(2).BackColor(), m.BackColorOver);
    QVERIFY(c->LBLleftUp.Visible());
    QCOMPARE(MenuWindow(m)->pos(), QPoint(20, 20));
    m.DestroyMenu();
}

void TestShow::showOnMovesBetweenBands()
{
    PicPopup m;
    AddSampleRows(m);
    m.ShowMenu(0, 0);
    QWidget* w = MenuWindow(m);
    const int32_t handle = m.hWnd();
    const QWindow* native = w->windowHandle();
    m.ShowOn(handle, 0);
    QVERIFY(w->isVisible());
    // The band changes on the native window as it is: same handle, same window.
    QCOMPARE(m.hWnd(), handle);
    QCOMPARE(static_cast<int32_t>(w->winId()), handle);
    QCOMPARE(w->windowHandle(), native);
    m.ShowOn(handle, 5);  // any non-zero value is true
    QCOMPARE(static_cast<int32_t>(w->winId()), handle);
    QCOMPARE(w->windowHandle(), native);
    QVERIFY(!w->isActiveWindow());
    m.DestroyMenu();
}

void TestShow::showOnUnknownHandleDoesNothing()
{
    PicPopup m;
    AddSampleRows(m);
    m.ShowOn(12345678, -1);
    m.ShowOn(0, -1);
    QVERIFY(!PicPopupPrivate::get(m).Visible());
    QVERIFY(!forms::SetWindowPos(-7, forms::HWND_TOPMOST, 0, 0, 0, 0, forms::SWP_SHOWWINDOW));
    m.DestroyMenu();
}

void TestShow::textBoxFocusLossHidesQuietly()
{
    PicPopup m;
    AddSampleRows(m);
    Recorder r;
    m.BindEvents(&r);
    m.ShowMenu(4500, 4500);
    auto* c = PicPopupPrivate::LoadedControls(m);
    m.LastMenu = 1;
    c->LBLmenu(1).setBackColor(m.BackColorOver);
    QWidget* w = MenuWindow(m);
    c->Text1.SetFocus();
    QTRY_VERIFY(w->isActiveWindow());
    QWidget other;
    other.resize(50, 50);
    other.show();
    other.activateWindow();
    QTRY_VERIFY(!PicPopupPrivate::get(m).Visible());
    QVERIFY2(r.log.isEmpty(), qPrintable(r.log.join(", ")));  // no Closed
    QCOMPARE(m.LastMenu, 1);
    QCOMPARE(c->LBLmenu(1).BackColor(), m.BackColorOver);
    m.DestroyMenu();
}

// 32767 rows ask for a window 622,000 pixels tall; it gets one the size of the screen, shows the
// rows one screen can show, and the highlight still works at the top.
void TestShow::menuTallerThanTheScreen()
{
    PicPopup m;
    for (int i = 0; i < 32767; ++i)
        m.AddItem(QStringLiteral("Item %1").arg(i), i % 2 ? fixture::Icon('a') : nullptr);
    m.ShowMenu(0, 0);
    QWidget* w = MenuWindow(m);
    QVERIFY(w->isVisible());
    const QSize screen = w->screen()->virtualSize();
    QCOMPARE(w->height(), screen.height());
    QCOMPARE(PicPopupPrivate::get(m).Height(), float(screen.height() * 15));
    QWidget* client = w->findChild<QWidget*>();
    const QImage img = client->grab().toImage();
    QCOMPARE(img.height(), screen.height() - 6);
    // Text is painted in the rows at the top and at the bottom edge of the window.
    auto inked = [&](int y0) {
        for (int y = y0; y < y0 + 19; ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y).lightness() < 80)  // anti-aliased dark text on the face colour
                    return true;
        return false;
    };
    QVERIFY(inked(0));
    QVERIFY(inked(img.height() - 40));
    m.DestroyMenu();
}

// A row or separator added while the menu is shown is on the screen at once: the window grows
// to it where it stands, every row gets the common size, the keys reach the new row and a
// reader is told of the new child. A hidden menu keeps its size until it is shown.
void TestShow::entryAddedWhileShown_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("shown");
    QTest::addRow("a row, shown") << "Added" << true;
    QTest::addRow("a separator, shown") << "-" << true;
    QTest::addRow("a row, hidden") << "Added" << false;
}

void TestShow::entryAddedWhileShown()
{
    QFETCH(QString, caption);
    QFETCH(bool, shown);
    PicPopup m;
    AddSampleRows(m);
    Recorder r;
    m.BindEvents(&r);
    m.ShowMenu(1500, 1500);
    QWidget* w = MenuWindow(m);
    QWidget* client = sample::MenuClient(m);
    const QSize before = w->size();
    // The keys go to the menu, which a hover gave the focus.
    QTest::mouseMove(client, sample::CaptionOf(1));
    QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    if (!shown)
        m.HideMenu();
    QList<QAccessibleInterface*> created;
    forms::SetAccessibleEventObserver([&](QAccessibleEvent& e) {
        if (e.type() == QAccessible::ObjectCreated)
            created << e.accessibleInterface();
    });
    m.AddItem(caption, nullptr, QStringLiteral("added"));
    forms::SetAccessibleEventObserver(nullptr);
    const bool separator = caption == QLatin1String("-");
    const PicPopupPrivate::Counters k = PicPopupPrivate::Inspect(m);
    auto* c = PicPopupPrivate::LoadedControls(m);
    if (!shown) {
        QCOMPARE(w->size(), before);
        QVERIFY(created.isEmpty());
        m.DestroyMenu();
        return;
    }
    QCOMPARE(w->pos(), QPoint(100, 100));
    QCOMPARE(PicPopupPrivate::get(m).Height(), float(k.NextTop + 90));
    QCOMPARE(PicPopupPrivate::get(m).Width(), float(k.MaxWidth + 90));
    QCOMPARE(w->height(), before.height() + (separator ? 10 : 19));
    for (int i = 0; i <= c->LBLmenu.UBound(); ++i) {
        QCOMPARE(c->LBLmenu(i).Width(), float(k.MaxWidth));
        QCOMPARE(c->LBLmenu(i).Height(), 225.0f);
        QCOMPARE(c->LBLtop(i).Width(), float(k.MaxWidth));
    }
    QCOMPARE(c->LineUP(c->LineUP.UBound()).X2(), PicPopupPrivate::get(m).ScaleWidth() - 30.0f);
    // The new entry, all of it inside the window, is the reader's new child.
    QCOMPARE(created.size(), 1);
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(w);
    QCOMPARE(created.first(), menu->child(menu->childCount() - 1));
    QVERIFY(QRect(client->mapToGlobal(QPoint(0, 0)), client->size()).contains(created.first()->rect()));
    QCOMPARE(created.first()->rect().height(), separator ? 2 : 19);
    // End reaches the last row (which AddItem made LastMenu, without a highlight), and Return
    // clicks it.
    r.log.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(r.log, QStringList{separator ? QStringLiteral("Click 4 tag=exit") : QStringLiteral("Click 5 tag=added")});
    m.DestroyMenu();
}

// A menu built while shown: after each entry every row has the common size, whether the width
// stayed (a row without an icon: it fits the fixed width) or grew (a row with an icon reaches
// 300 twips further; SetItem widened it before), and the screen and a reader show all rows as a
// menu shown afresh with the same entries would.
void TestShow::growingWhileShownKeepsEveryRowRight_data()
{
    // Entries added one by one: a caption ("-": a separator), "*" before it for an icon, "=" for
    // a SetItem of row 0 with a longer caption and an icon first.
    QTest::addColumn<QStringList>("entries");
    QTest::addRow("rows without icons") << QStringList{"One", "Two", "Three", "Four"};
    QTest::addRow("rows with icons") << QStringList{"*One", "*Two", "*Three", "*Four"};
    QTest::addRow("separators between") << QStringList{"-", "One", "-", "*Two", "-"};
    QTest::addRow("widened by SetItem") << QStringList{"One", "=A caption far wider than the others", "Two", "*Three"};
}

void TestShow::growingWhileShownKeepsEveryRowRight()
{
    QFETCH(QStringList, entries);
    PicPopup m;
    AddSampleRows(m);
    m.ShowMenu(1500, 1500);
    QWidget* client = sample::MenuClient(m);
    QStringList names{"New", "Open ...", "Save", "Save as ...", "-", "Exit"};
    for (const QString& entry : entries) {
        const bool icon = entry.startsWith(u'*') || entry.startsWith(u'=');
        const QString caption = icon ? entry.mid(1) : entry;
        if (entry.startsWith(u'=')) {
            m.SetItem(0, caption, sample::Icon('a'));
            names[0] = caption;
            continue;
        }
        m.AddItem(caption, icon ? sample::Icon('b') : nullptr);
        names << caption;
        const PicPopupPrivate::Counters k = PicPopupPrivate::Inspect(m);
        auto* c = PicPopupPrivate::LoadedControls(m);
        QCOMPARE(PicPopupPrivate::get(m).Width(), float(k.MaxWidth + 90));
        QCOMPARE(PicPopupPrivate::get(m).Height(), float(k.NextTop + 90));
        for (int i = 0; i <= c->LBLmenu.UBound(); ++i) {
            QVERIFY2(!c->LBLmenu(i).AutoSize(), qPrintable(QString::number(i)));
            QCOMPARE(c->LBLmenu(i).Width(), float(k.MaxWidth));
            QCOMPARE(c->LBLmenu(i).Height(), 225.0f);
            QCOMPARE(c->LBLtop(i).Width(), float(k.MaxWidth));
            QCOMPARE(c->LBLmenu(i).PixelRect().width(), qRound(k.MaxWidth / 15.0));
            QCOMPARE(c->LBLtop(i).PixelRect().bottom() + 1, c->LBLmenu(i).PixelRect().top());
            QCOMPARE(c->LBLmenu(i).PixelRect().height(), 15);
        }
        // What a reader sees: every entry in order, each row by its caption and its whole band.
        QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(client->window());
        QCOMPARE(menu->childCount(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            QAccessibleInterface* child = menu->child(i);
            const bool separator = names[i] == QLatin1String("-");
            QCOMPARE(child->role(), separator ? QAccessible::Separator : QAccessible::MenuItem);
            if (!separator) {
                QCOMPARE(child->text(QAccessible::Name), names[i]);
                QCOMPARE(child->rect().height(), 19);
            }
        }
    }
    // On the screen: what the window shows once painted is what painting it afresh gives.
    QScreen* screen = client->screen();
    const QImage fresh = client->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint at = client->mapToGlobal(QPoint(0, 0));
    QTRY_COMPARE(screen->grabWindow(0, at.x(), at.y(), client->width(), client->height())
                     .toImage()
                     .convertToFormat(QImage::Format_RGB32),
                 fresh);
    m.DestroyMenu();
}

QTEST_MAIN(TestShow)
#include "test_show.moc"
