// The demonstration window on the offscreen platform: layout, popping the menu up, the log.
#include "AccessibleWalk.h"
#include "Form1.h"
#include "MenuWindow.h"
#include "popup_menu/PicPopup_p.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

using namespace picpopup;

namespace {

// Gives the menu's window whether it is shown or hidden, so tests can ask it for isVisible() in
// both states.
QWidget* MenuWindowOf(PicPopup& m)
{
    return sample::MenuTopLevel(m);
}

// Finds the form by its exact title among the top-level windows, since the menu is a top-level
// window too. Returns null when none matches, so a changed title makes init() fail at its first
// check.
QWidget* FormWindowOf()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == QLatin1String("Try PopUp Menu : Right Click on the Form"))
            return w;
    return nullptr;
}

// Reads the event log through the list view's model, one string per row, oldest first. A missing
// window or list also gives an empty result; init() has already proved that the window exists.
QStringList Log()
{
    QStringList lines;
    if (QWidget* f = FormWindowOf())
        if (auto* list = f->findChild<QAbstractItemView*>())
            for (int i = 0; i < list->model()->rowCount(); ++i)
                lines << list->model()->index(i, 0).data().toString();
    return lines;
}

}  // namespace

// Qt Test runs init() and cleanup() around each test function, and around each row of a
// data-driven one, so every case starts with a new form, a hidden menu and an empty log.
class TestDemo : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startsWithSampleMenuHidden();
    void rightPressOnSurfaceOnly_data();
    void rightPressOnSurfaceOnly();
    void fileShowsBelowMenuBar();
    void keysOpenTheMenu_data();
    void keysOpenTheMenu();
    void otherColorSetsHoverColours();
    void eventsAreLoggedAndSelected();
    void exitUnloadsFromInsideClick();
    void closeRequestOnMenuOnlyHidesIt();
    void eventLogIsNamed();

private:
    std::unique_ptr<Form1> form;
    // Borrowed from the form's window, like client below: both are good only until the form
    // unloads, which exitUnloadsFromInsideClick() causes halfway through.
    QWidget* top = nullptr;
    QWidget* client = nullptr;
};

void TestDemo::init()
{
    // The pointer's place outlives a form, so it is set before the window opens; otherwise a case
    // would start where the previous one left it.
    QCursor::setPos(790, 590);
    form = std::make_unique<Form1>();
    form->Show();
    top = FormWindowOf();
    QVERIFY(top);
    // The client surface: the top-level's direct child that is not the menu bar.
    for (QWidget* w : top->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!qobject_cast<QMenuBar*>(w))
            client = w;
    QVERIFY(client);
}

void TestDemo::cleanup()
{
    form.reset();
    // Waits with the event loop running, because windows may go only after the form does. One left
    // over could be found by title in the next init().
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestDemo::startsWithSampleMenuHidden()
{
    PicPopup* m = form->Menu();
    QVERIFY(m);
    QVERIFY(PicPopupPrivate::get(*m).IsLoaded());
    QVERIFY(!MenuWindowOf(*m)->isVisible());
    QCOMPARE(PicPopupPrivate::Inspect(*m).NbItem, 5);
    QCOMPARE(PicPopupPrivate::Inspect(*m).NbSeparator, 1);
    QCOMPARE(client->size(), QSize(423, 167));
    // The same height in twips: 167 pixels at 15 twips each are 2505.
    QCOMPARE(form->ScaleHeight(), 2505.0f);
    QVERIFY(Log().isEmpty());
    auto* c = forms::LoadedControls(*form);
    // The form's four icons are never shown; they only hold pictures for the menu's rows, as the
    // last check here confirms for the first.
    for (int i = 0; i <= 3; ++i)
        QVERIFY(!c->Image1(i).Visible() && c->Image1(i).GetPicture());
    QCOMPARE(PicPopupPrivate::LoadedControls(*m)->LBLmenu(4).Tag(), QStringLiteral("exit"));
    QVERIFY(PicPopupPrivate::LoadedControls(*m)->IMenu(0).GetPicture() == c->Image1(0).GetPicture());  // the same object
}

void TestDemo::rightPressOnSurfaceOnly_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("shows");
    QTest::addRow("right on the surface") << "surface" << int(Qt::RightButton) << true;
    QTest::addRow("right over an invisible icon") << "icon" << int(Qt::RightButton) << true;
    QTest::addRow("left on the surface") << "surface" << int(Qt::LeftButton) << false;
    QTest::addRow("middle on the surface") << "surface" << int(Qt::MiddleButton) << false;
    QTest::addRow("right over the list") << "list" << int(Qt::RightButton) << false;
    QTest::addRow("right over the button") << "button" << int(Qt::RightButton) << false;
}

void TestDemo::rightPressOnSurfaceOnly()
{
    QFETCH(QString, where);
    QFETCH(int, button);
    QFETCH(bool, shows);
    QWidget* target = client;
    QPoint at(100, 60);
    if (where == QLatin1String("icon"))
        at = QPoint(10, 14);
    else if (where == QLatin1String("list"))
        target = client->findChild<QAbstractItemView*>()->viewport(), at = QPoint(20, 20);
    else if (where == QLatin1String("button"))
        target = client->findChild<QPushButton*>(), at = QPoint(10, 10);
    // Puts the pointer where the press will land, so the cursor and the mouse event name the same
    // screen point for the position check below.
    QCursor::setPos(target->mapToGlobal(at));
    QTest::mousePress(target, Qt::MouseButton(button), {}, at);
    QTest::mouseRelease(target, Qt::MouseButton(button), {}, at);
    QWidget* menu = MenuWindowOf(*form->Menu());
    // Looked at after the release, so a menu that opens on the press must also survive the button
    // going up.
    QCOMPARE(menu->isVisible(), shows);
    if (shows)
        QCOMPARE(menu->pos(), target->mapToGlobal(at));
}

void TestDemo::fileShowsBelowMenuBar()
{
    top->move(200, 150);
    // A move may take effect only after events are handled, and the expected position below is
    // computed from the frame.
    QTRY_COMPARE(top->frameGeometry().topLeft(), QPoint(200, 150));
    QAction* file = top->findChild<QMenuBar*>()->actions().value(0);
    QVERIFY(file);
    QCOMPARE(file->text(), QStringLiteral("File"));
    file->trigger();
    QWidget* menu = MenuWindowOf(*form->Menu());
    QVERIFY(menu->isVisible());
    const QRect frame = top->frameGeometry();
    // Frame height less the 167-pixel client surface is what stands above that surface when there
    // is no bottom border. With the frame at 200, 150 the menu's left edge is at 202.
    QCOMPARE(menu->pos(), QPoint(frame.left() + 2, frame.top() + frame.height() - 167));
}

// The context-menu key and Shift+F10 open the menu for the keyboard, at the middle of the control
// that has the focus (the list first, the button after Tab), with its first row highlighted.
void TestDemo::keysOpenTheMenu_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("onButton");
    QTest::addColumn<bool>("opens");
    QTest::addRow("context-menu key") << int(Qt::Key_Menu) << 0 << false << true;
    QTest::addRow("context-menu key on the button") << int(Qt::Key_Menu) << 0 << true << true;
    QTest::addRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << false << true;
    // This row and the next two are near misses: F10 without Shift, with the wrong modifier, and
    // Shift with a neighbouring key.
    QTest::addRow("F10") << int(Qt::Key_F10) << 0 << false << false;
    QTest::addRow("Ctrl+F10") << int(Qt::Key_F10) << int(Qt::ControlModifier) << false << false;
    QTest::addRow("Shift+F9") << int(Qt::Key_F9) << int(Qt::ShiftModifier) << false << false;
}

void TestDemo::keysOpenTheMenu()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, onButton);
    QFETCH(bool, opens);
    QWidget* focus = client->findChild<QAbstractItemView*>();
    if (onButton) {
        focus = client->findChild<QPushButton*>();
        focus->setFocus(Qt::TabFocusReason);
    }
    // Focus arrives with window activation, through events; a key sent earlier could miss the
    // control under test.
    QTRY_COMPARE(QApplication::focusWidget(), focus);
    QTest::keyClick(focus, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    PicPopup* m = form->Menu();
    QWidget* menu = MenuWindowOf(*m);
    QCOMPARE(menu->isVisible(), opens);
    if (!opens)
        return;
    QCOMPARE(menu->pos(), focus->mapToGlobal(focus->rect().center()));
    QCOMPARE(m->LastMenu, 0);
    QCOMPARE(PicPopupPrivate::LoadedControls(*m)->LBLmenu(0).BackColor(), m->BackColorOver);
    // Escape goes to whichever widget has the focus, so the menu must have taken it first.
    QTRY_COMPARE(QApplication::focusWidget()->window(), menu);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!menu->isVisible());
    // Closing is the only entry: opening by key and highlighting the first row log nothing.
    QCOMPARE(Log(), QStringList{"Menu_Closed"});
}

void TestDemo::otherColorSetsHoverColours()
{
    PicPopup* m = form->Menu();
    QTest::mouseClick(client->findChild<QPushButton*>(), Qt::LeftButton);
    QCOMPARE(m->BackColorOver, 128);
    QCOMPARE(m->ForeColorOver, 65535);
    QVERIFY(Log().isEmpty());
}

void TestDemo::eventsAreLoggedAndSelected()
{
    PicPopup* m = form->Menu();
    QCursor::setPos(client->mapToGlobal(QPoint(100, 60)));
    QTest::mousePress(client, Qt::RightButton, {}, QPoint(100, 60));
    QTest::mouseRelease(client, Qt::RightButton, {}, QPoint(100, 60));
    QWidget* canvas = MenuWindowOf(*m)->findChild<QWidget*>();
    // A row is 285 twips, or 19 pixels, high. Two rows above make 38, and 10 more gives 48, inside
    // the third row (38 to 57), which has index 2.
    const QPoint row2(40, 19 * 2 + 10);
    QTest::mouseMove(canvas, row2);
    QTest::mousePress(canvas, Qt::LeftButton, Qt::ShiftModifier, row2);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::ShiftModifier, row2);
    m->HideMenu();
    // Comparing the whole list fixes the order, MouseUp before Click, and fails on any extra or
    // repeated entry.
    QCOMPARE(Log(), (QStringList{"MouseMove on 2", "MouseDown on 2 button: 1 shift: 1",
                                 "MouseUp on 2 button: 1 shift: 1", "Click on 2", "Menu_Closed"}));
    auto* list = client->findChild<QAbstractItemView*>();
    // Five entries were logged, so the newest is row 4. The Qt view and the form's own list
    // control must agree on it.
    QCOMPARE(list->currentIndex().row(), 4);
    QCOMPARE(forms::LoadedControls(*form)->LST.ListIndex(), 4);
}

// Form1 unloads itself inside the menu's Click, which destroys the menu window mid-dispatch.
void TestDemo::exitUnloadsFromInsideClick()
{
    PicPopup* m = form->Menu();
    m->ShowMenu(1500, 1500);
    QWidget* canvas = MenuWindowOf(*m)->findChild<QWidget*>();
    // Four rows of 19 pixels and a 10-pixel separator (150 twips) put the fifth row's top at 86;
    // 10 more lands inside it.
    const QPoint exitRow(40, 86 + 10);
    QTest::mouseMove(canvas, QPoint(40, 10));
    // The canvas may be gone when this returns, so nothing below touches it. The menu object
    // itself outlives its window and can still be asked whether it is loaded.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, exitRow);
    QVERIFY(!form->IsLoaded());
    QVERIFY(!PicPopupPrivate::get(*m).IsLoaded());
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestDemo::closeRequestOnMenuOnlyHidesIt()
{
    PicPopup* m = form->Menu();
    m->ShowMenu(1500, 1500);
    QWidget* menu = MenuWindowOf(*m);
    menu->close();
    QVERIFY(!menu->isVisible());
    QVERIFY(PicPopupPrivate::get(*m).IsLoaded());
    m->ShowMenu(1500, 1500);
    // The pointer taken before the close is used again, so the second ShowMenu must reuse the same
    // window.
    QVERIFY(menu->isVisible());
}

// A reader finds the event log by its name.
void TestDemo::eventLogIsNamed()
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(top);
    QCOMPARE(iface->role(), QAccessible::Window);
    QList<QAccessibleInterface*> all;
    sample::Walk(iface, all);
    QStringList lists;
    // The list box is a one-column table of fixed-height rows (a list view lays out every line
    // again on each insertion), so readers see it as a table.
    for (QAccessibleInterface* a : all) {
        if (a->role() == QAccessible::List || a->role() == QAccessible::Table)
            lists << a->text(QAccessible::Name);
    }
    // Exactly one list or table may turn up, so a second one fails this even if it has no name.
    QCOMPARE(lists, QStringList{"Event log"});
}

// Widgets need a QApplication, which this macro creates before running the tests.
QTEST_MAIN(TestDemo)
#include "test_demo.moc"
