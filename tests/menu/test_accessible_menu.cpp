// What assistive technologies see of the menu: a popup menu of menu items and separators, the
// highlighted row focused, a row's press action as a click; and the demo's named event list.
#include "AccessibleWalk.h"
#include "MenuFixture.h"
#include "MenuWindow.h"
#include "popup_menu/PicPopup_p.h"

#include <picpopup/forms/Accessibility.h>
#include <picpopup/forms/Application.h>

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QtTest>

using namespace picpopup;

using fixture::AddSampleRows;
using fixture::Icon;
using sample::CaptionOf;

namespace {

QAccessibleInterface* MenuInterface(PicPopup& m)
{
    return QAccessible::queryAccessibleInterface(sample::MenuTopLevel(m));
}

// "I" for a menu item, "-" for a separator, in child order.
QString Shape(QAccessibleInterface* menu)
{
    QString out;
    for (int i = 0; i < menu->childCount(); ++i) {
        const QAccessible::Role role = menu->child(i)->role();
        out += role == QAccessible::MenuItem ? QLatin1Char('I') : role == QAccessible::Separator ? QLatin1Char('-')
                                                                                                 : QLatin1Char('?');
    }
    return out;
}

}  // namespace

class TestAccessibleMenu : public QObject, fixture::SampleMenuTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sampleMenuTree();
    void readingOrder_data();
    void readingOrder();
    void namesWithoutPadding_data();
    void namesWithoutPadding();
    void highlightedRowIsFocused();
    void rectanglesAreTheRowsBands();
    void nothingFocusedOrPlacedOnceHidden_data();
    void nothingFocusedOrPlacedOnceHidden();
    void pressClicksTheRow();
    void rowIconIsItsImage();
    void rowsGoWithTheMenu();

private:
    void Open();
    QList<QAccessible::Id> focusEvents;
};

void TestAccessibleMenu::init()
{
    Start();
    focusEvents.clear();
    forms::SetAccessibleEventObserver([this](QAccessibleEvent& e) {
        if (e.type() == QAccessible::Focus)
            focusEvents << QAccessible::uniqueId(e.accessibleInterface());
    });
}

void TestAccessibleMenu::cleanup()
{
    forms::SetAccessibleEventObserver(nullptr);
    Stop();
}

void TestAccessibleMenu::Open()
{
    m->ShowMenu(3000, 1500);
    client = sample::MenuClient(*m);
    QVERIFY(client);
    QTRY_VERIFY(client->isVisible());
}

void TestAccessibleMenu::sampleMenuTree()
{
    Open();
    QAccessibleInterface* menu = MenuInterface(*m);
    QVERIFY(menu);
    QCOMPARE(menu->role(), QAccessible::PopupMenu);
    const QList<QPair<QAccessible::Role, QString>> expected = {
        {QAccessible::MenuItem, "New"},         {QAccessible::MenuItem, "Open ..."}, {QAccessible::MenuItem, "Save"},
        {QAccessible::MenuItem, "Save as ..."}, {QAccessible::Separator, ""},        {QAccessible::MenuItem, "Exit"},
    };
    QCOMPARE(menu->childCount(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QAccessibleInterface* child = menu->child(i);
        QVERIFY(child);
        QCOMPARE(child->role(), expected[i].first);
        QCOMPARE(child->text(QAccessible::Name), expected[i].second);
        QCOMPARE(child->parent(), menu);
        QCOMPARE(menu->indexOfChild(child), i);
        QVERIFY(!child->state().invisible);
    }
    // Text1 is nowhere in the tree, and no object in it is an editable text.
    QList<QAccessibleInterface*> all;
    sample::Walk(menu, all);
    QCOMPARE(all.size(), 7);
    QLineEdit* text1 = client->window()->findChild<QLineEdit*>();
    for (QAccessibleInterface* iface : all) {
        QVERIFY(iface->object() != text1);
        QVERIFY(iface->role() != QAccessible::EditableText);
    }
}

// Rows and separators in the order they stand, for menus built in any order, also long ones
// (the positions are found by search, not by walking the rows).
void TestAccessibleMenu::readingOrder_data()
{
    QTest::addColumn<QString>("build");  // "I" AddItem of a row, "-" of a separator
    QTest::addRow("rows only") << "III";
    QTest::addRow("separator first and last") << "-II-";
    QTest::addRow("separators in a row") << "I--I---I";
    QTest::addRow("separators only") << "--";  // the template's row stays, below them
    QString longMenu;
    for (int i = 0; i < 400; ++i)
        longMenu += (i % 7 == 3 || i % 11 == 0) ? QLatin1Char('-') : QLatin1Char('I');
    QTest::addRow("400 entries") << longMenu;
}

void TestAccessibleMenu::readingOrder()
{
    QFETCH(QString, build);
    m = std::make_unique<PicPopup>();
    int row = 0;
    for (QChar kind : build)
        m->AddItem(kind == QLatin1Char('-') ? QStringLiteral("-") : QStringLiteral("Row %1").arg(row++));
    PicPopupPrivate::get(*m).Load();
    QAccessibleInterface* menu = MenuInterface(*m);
    // With no row added, the template's own row is what the window shows, 240 twips down.
    const QString expected = row == 0 ? build + QStringLiteral("I") : build;
    QCOMPARE(Shape(menu), expected);
    int nextRow = 0;
    for (int i = 0; i < menu->childCount(); ++i) {
        QAccessibleInterface* child = menu->child(i);
        QCOMPARE(menu->indexOfChild(child), i);
        if (child->role() == QAccessible::MenuItem && row > 0)
            QCOMPARE(child->text(QAccessible::Name), QStringLiteral("Row %1").arg(nextRow++));
    }
}

void TestAccessibleMenu::namesWithoutPadding_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("icon");
    QTest::addColumn<int>("spacesAfter");
    QTest::addColumn<QString>("name");
    QTest::addRow("icon, default padding") << "Save" << true << 5 << "Save";
    QTest::addRow("no icon, default padding") << "Save as ..." << false << 5 << "Save as ...";
    QTest::addRow("no padding after") << "Open" << true << 0 << "Open";
    QTest::addRow("wide padding") << "Open" << false << 40 << "Open";
    QTest::addRow("inner spaces kept") << "Save  as" << true << 5 << "Save  as";
    QTest::addRow("empty caption") << "" << false << 5 << "";
}

void TestAccessibleMenu::namesWithoutPadding()
{
    QFETCH(QString, caption);
    QFETCH(bool, icon);
    QFETCH(int, spacesAfter);
    QFETCH(QString, name);
    m = std::make_unique<PicPopup>();
    m->NbSpaceAfterCaption = spacesAfter;
    m->AddItem(caption, icon ? Icon('a') : nullptr);
    QVERIFY(PicPopupPrivate::LoadedControls(*m)->LBLmenu(0).Caption().size() > caption.size());  // it is padded
    QCOMPARE(MenuInterface(*m)->child(0)->text(QAccessible::Name), name);
}

// Entering a row focuses it and sends the focus event for it; the keys do the same; hiding
// takes the focus off every row.
void TestAccessibleMenu::highlightedRowIsFocused()
{
    QAccessibleInterface* menu = MenuInterface(*m);
    QVERIFY(menu->child(0)->state().invisible);  // not shown yet
    Open();
    // The focused rows, each also hot ("hot" marks a row focused but not hot with -1).
    auto focused = [&]() -> QList<int> {
        QList<int> rows;
        for (int i = 0; i < menu->childCount(); ++i) {
            const QAccessible::State s = menu->child(i)->state();
            if (s.focused)
                rows << (s.hotTracked ? i : -1);
            else if (s.hotTracked)
                rows << -2;
        }
        return rows;
    };
    QCOMPARE(focused(), QList<int>{});
    QTest::mouseMove(client, CaptionOf(2));
    QCOMPARE(focused(), QList<int>{2});
    QCOMPARE(focusEvents, QList<QAccessible::Id>{QAccessible::uniqueId(menu->child(2))});
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(client->window()->findChild<QLineEdit*>()));
    QCOMPARE(menu->focusChild(), menu->child(2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(focused(), QList<int>{3});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // over the separator
    QCOMPARE(focused(), QList<int>{5});
    QCOMPARE(focusEvents.size(), 3);
    QCOMPARE(focusEvents.last(), QAccessible::uniqueId(menu->child(5)));
    QTest::mouseMove(client, CaptionOf(4) + QPoint(3, 0));  // the row the keys chose: nothing
    QCOMPARE(focusEvents.size(), 3);
    m->HideMenu();
    QCOMPARE(focused(), QList<int>{});
    QVERIFY(menu->child(0)->state().invisible);
}

void TestAccessibleMenu::rectanglesAreTheRowsBands()
{
    Open();
    QAccessibleInterface* menu = MenuInterface(*m);
    const QRect inside(client->mapToGlobal(QPoint(0, 0)), client->size());
    const int rowTops[] = {0, 19, 38, 57, -1, 86};
    for (int i = 0; i < 6; ++i) {
        const QRect r = menu->child(i)->rect();
        QVERIFY2(inside.contains(r), qPrintable(QStringLiteral("child %1 reaches out of the menu").arg(i)));
        if (rowTops[i] < 0) {
            QCOMPARE(r.top(), inside.top() + 80);  // the two separator lines
            QCOMPARE(r.height(), 2);
            continue;
        }
        QCOMPARE(r.top(), inside.top() + rowTops[i]);
        QCOMPARE(r.height(), 19);
        // The whole band, icon column included, with an icon or without (Save as ...).
        QCOMPARE(r.left(), inside.left());
        QCOMPARE(r.right(), inside.right());
        const int row = i < 4 ? i : 4;
        QCOMPARE(menu->childAt(inside.left() + CaptionOf(row).x(), inside.top() + CaptionOf(row).y()), menu->child(i));
    }
    QCOMPARE(menu->childAt(inside.left() + 40, inside.top() + 80), nullptr);  // the separator takes no pointer
    QCOMPARE(menu->rect(), client->window()->geometry());
}

// However the menu hides, no row keeps the focus (the owner's window has it back) and no child
// keeps the place it had on the screen.
void TestAccessibleMenu::nothingFocusedOrPlacedOnceHidden_data()
{
    QTest::addColumn<QString>("how");
    QTest::addRow("Return") << "Return";
    QTest::addRow("Escape") << "Escape";
    QTest::addRow("press action") << "press";
    QTest::addRow("HideMenu") << "HideMenu";
    QTest::addRow("a click") << "click";
}

void TestAccessibleMenu::nothingFocusedOrPlacedOnceHidden()
{
    QFETCH(QString, how);
    Open();
    QAccessibleInterface* menu = MenuInterface(*m);
    QTest::mouseMove(client, CaptionOf(1));
    QTest::mouseMove(client, CaptionOf(2));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(client->window()->findChild<QLineEdit*>()));
    QVERIFY(menu->child(2)->state().focused);
    if (how == QLatin1String("Return") || how == QLatin1String("Escape"))
        QTest::keyClick(QApplication::focusWidget(), how == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Escape);
    else if (how == QLatin1String("press"))
        menu->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    else if (how == QLatin1String("click"))
        QTest::mouseClick(client, Qt::LeftButton, {}, CaptionOf(2));
    else
        m->HideMenu();
    QVERIFY(!PicPopupPrivate::get(*m).Visible());
    for (int i = 0; i < menu->childCount(); ++i) {
        QVERIFY2(!menu->child(i)->state().focused, qPrintable(QString::number(i)));
        QVERIFY(!menu->child(i)->state().hotTracked);
        QCOMPARE(menu->child(i)->rect(), QRect());
    }
    QCOMPARE(menu->focusChild(), nullptr);
}

void TestAccessibleMenu::pressClicksTheRow()
{
    QAccessibleInterface* menu = MenuInterface(*m);
    QAccessibleActionInterface* saveAs = menu->child(3)->actionInterface();
    QVERIFY(saveAs);
    QCOMPARE(saveAs->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    QCOMPARE(menu->child(4)->actionInterface()->actionNames(), QStringList{});  // the separator
    saveAs->doAction(QAccessibleActionInterface::pressAction());  // not shown: nothing to press
    QVERIFY(r.log.isEmpty());
    Open();
    bool shownAtClick = true;
    r.inside = [&](const QString& event, int32_t) {
        if (event == QLatin1String("Click"))
            shownAtClick = PicPopupPrivate::get(*m).Visible();
    };
    saveAs->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(r.log, QStringList{"Click 3 tag="});
    QVERIFY(!shownAtClick);
    QVERIFY(!PicPopupPrivate::get(*m).Visible());
    Open();
    menu->child(5)->actionInterface()->doAction(QStringLiteral("no such action"));
    QVERIFY(PicPopupPrivate::get(*m).Visible());
    menu->child(5)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(r.log.last(), QStringLiteral("Click 4 tag=exit"));
}

void TestAccessibleMenu::rowIconIsItsImage()
{
    Open();
    QAccessibleInterface* menu = MenuInterface(*m);
    QAccessibleImageInterface* icon = menu->child(0)->imageInterface();
    QVERIFY(icon);
    QCOMPARE(icon->imageSize(), QSize(16, 16));
    QCOMPARE(icon->imagePosition(), client->mapToGlobal(QPoint(1, 1)));
    QCOMPARE(icon->imageDescription(), QStringLiteral("New"));
    QCOMPARE(menu->child(3)->imageInterface(), nullptr);  // "Save as ..." has none
    QCOMPARE(menu->child(4)->imageInterface(), nullptr);
}

// Under AddressSanitizer this would report a use after free if an interface outlived its row.
void TestAccessibleMenu::rowsGoWithTheMenu()
{
    Open();
    QAccessibleInterface* menu = MenuInterface(*m);
    QList<QAccessible::Id> ids{QAccessible::uniqueId(menu)};
    for (int i = 0; i < menu->childCount(); ++i)
        ids << QAccessible::uniqueId(menu->child(i));
    QAccessibleInterface* exit = menu->child(5);
    // A receiver that destroys the menu from inside the press: the rows linger, inert, until
    // the dispatch has ended, then nothing of the menu can be reached.
    r.inside = [&](const QString& event, int32_t) {
        if (event == QLatin1String("Click"))
            m->DestroyMenu();
    };
    exit->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(!exit->isValid());
    QCOMPARE(exit->parent(), nullptr);
    QCOMPARE(exit->text(QAccessible::Name), QString());
    QCOMPARE(exit->rect(), QRect());
    exit->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(r.log, QStringList{"Click 4 tag=exit"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QAccessible::Id id : ids)
        QCOMPARE(QAccessible::accessibleInterface(id), nullptr);
    // A fresh menu is a fresh tree.
    m = std::make_unique<PicPopup>();
    AddSampleRows(*m);
    QCOMPARE(MenuInterface(*m)->childCount(), 6);
}

QTEST_MAIN(TestAccessibleMenu)
#include "test_accessible_menu.moc"
