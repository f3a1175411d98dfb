// The keyboard in a focused menu: real key events at the text box that holds the focus.
#include "MenuFixture.h"
#include "MenuWindow.h"
#include "popup_menu/PicPopup_p.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QShortcut>
#include <QTimer>
#include <QtTest>

using namespace picpopup;

using sample::CaptionOf;

namespace {

Qt::Key KeyNamed(const QString& name)
{
    static const QHash<QString, Qt::Key> keys = {
        {"Up", Qt::Key_Up},         {"Down", Qt::Key_Down},     {"Home", Qt::Key_Home},
        {"End", Qt::Key_End},       {"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter},
        {"Space", Qt::Key_Space},   {"Escape", Qt::Key_Escape}, {"Left", Qt::Key_Left},
        {"X", Qt::Key_X},
    };
    return keys.value(name, Qt::Key_unknown);
}

// A window of the program's own that opens the menu from its key, pointer or shortcut handler.
class Opener : public QWidget {
public:
    std::function<void()> onKey = [] {};
    std::function<void()> onPointer = [] {};

protected:
    void keyPressEvent(QKeyEvent*) override { onKey(); }
    void mousePressEvent(QMouseEvent*) override { onPointer(); }
};

}  // namespace

class TestKeys : public QObject, fixture::SampleMenuTest {
    Q_OBJECT
private slots:
    void init() { Start(); }
    void cleanup() { Stop(); }
    void keys_data();
    void keys();
    void keysLeaveThePointerAlone();
    void otherKeysReachTheTextBox();
    void keysWithABrokenLastMenu();
    void shownInAnswerToAKey_data();
    void shownInAnswerToAKey();

private:
    void OpenAndEnter(int row);
    QLineEdit* Text1() const { return client->window()->findChild<QLineEdit*>(); }
};

// Shows the menu, enters the row with the pointer and waits until its text box has the focus,
// where the keys then go.
void TestKeys::OpenAndEnter(int row)
{
    m->ShowMenu(3000, 1500);
    client = sample::MenuClient(*m);
    QVERIFY(client);
    if (row != 0)
        QTest::mouseMove(client, CaptionOf(0));
    QTest::mouseMove(client, CaptionOf(row));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Text1()));
    r.log.clear();
}

void TestKeys::keys_data()
{
    QTest::addColumn<int>("entered");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("lastMenu");   // afterwards
    QTest::addColumn<int>("highlight");  // the row shown highlighted, -1 for none
    QTest::addColumn<bool>("shown");

    const QStringList none;
    QTest::addRow("Down") << 0 << "Down" << none << 1 << 1 << true;
    QTest::addRow("Down twice, Return clicks row 2") << 0 << "Down Down Return" << QStringList{"Click 2 tag="} << 2
                                                    << 2 << false;
    QTest::addRow("Down from row 3 skips the separator") << 3 << "Down" << none << 4 << 4 << true;
    QTest::addRow("Up from row 4 skips the separator") << 4 << "Up" << none << 3 << 3 << true;
    QTest::addRow("Down from the last row wraps") << 4 << "Down" << none << 0 << 0 << true;
    QTest::addRow("Up from the first row wraps") << 0 << "Up" << none << 4 << 4 << true;
    QTest::addRow("Home") << 3 << "Home" << none << 0 << 0 << true;
    QTest::addRow("End") << 1 << "End" << none << 4 << 4 << true;
    QTest::addRow("Home on the first row") << 0 << "Home" << none << 0 << 0 << true;
    QTest::addRow("Space clicks") << 1 << "Space" << QStringList{"Click 1 tag="} << 1 << 1 << false;
    QTest::addRow("Enter clicks") << 2 << "Up Enter" << QStringList{"Click 1 tag="} << 1 << 1 << false;
    QTest::addRow("Return on Exit carries its key") << 3 << "Down Return" << QStringList{"Click 4 tag=exit"} << 4
                                                    << 4 << false;
    QTest::addRow("Escape hides with Closed") << 2 << "Escape" << QStringList{"Closed"} << 4 << -1 << false;
    QTest::addRow("Down then Escape") << 0 << "Down Escape" << QStringList{"Closed"} << 4 << -1 << false;
    QTest::addRow("other keys do nothing") << 2 << "Left" << none << 2 << 2 << true;
}

void TestKeys::keys()
{
    QFETCH(int, entered);
    QFETCH(QString, keys);
    QFETCH(QStringList, events);
    QFETCH(int, lastMenu);
    QFETCH(int, highlight);
    QFETCH(bool, shown);
    OpenAndEnter(entered);
    QLineEdit* text1 = Text1();
    QList<bool> shownAtClick;
    r.inside = [&](const QString& event, int32_t) {
        if (event == QLatin1String("Click"))
            shownAtClick << PicPopupPrivate::get(*m).Visible();
    };
    for (const QString& key : keys.split(QLatin1Char(' ')))
        QTest::keyClick(text1, KeyNamed(key));

    QCOMPARE(r.log, events);
    QCOMPARE(m->LastMenu, lastMenu);
    QCOMPARE(PicPopupPrivate::get(*m).Visible(), shown);
    QVERIFY(!shownAtClick.contains(true));  // a click hides first, then raises Click
    auto* c = PicPopupPrivate::LoadedControls(*m);
    for (int row = 0; row <= 4; ++row) {
        const bool lit = row == highlight;
        QCOMPARE(c->LBLmenu(row).BackColor(), lit ? m->BackColorOver : PicPopupPrivate::get(*m).BackColor());
        QCOMPARE(c->LBLtop(row).BackColor(), lit ? m->BackColorOver : PicPopupPrivate::get(*m).BackColor());
    }
    // The frame follows: rows 0-2 and 4 have icons, row 3 has none.
    QCOMPARE(c->LBLleftUp.Visible(), highlight >= 0 && highlight != 3);
    if (highlight >= 0 && highlight != 3)
        QCOMPARE(c->LBLleftUp.Top(), c->LBLmenu(highlight).Top() - 60.0f);
    // The keys were taken: the text box never saw them.
    QCOMPARE(text1->text(), QStringLiteral("Text1"));
    if (shown)
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(text1));
}

// After the keys moved the highlight, the pointer works as before: entering the row the keys
// chose does nothing, entering another raises MouseMove.
void TestKeys::keysLeaveThePointerAlone()
{
    OpenAndEnter(0);
    QTest::keyClick(Text1(), Qt::Key_Down);
    QTest::keyClick(Text1(), Qt::Key_Down);
    QTest::mouseMove(client, CaptionOf(2));
    QVERIFY(r.log.isEmpty());
    QTest::mouseMove(client, CaptionOf(1));
    QCOMPARE(r.log, QStringList{"MouseMove 1 tag="});
    QTest::mouseClick(client, Qt::LeftButton, {}, CaptionOf(1));
    QCOMPARE(r.log, (QStringList{"MouseMove 1 tag=", "MouseDown 1 tag= button=1 shift=0",
                                 "MouseUp 1 tag= button=1 shift=0", "Click 1 tag="}));
}

void TestKeys::otherKeysReachTheTextBox()
{
    OpenAndEnter(2);
    QTest::keyClick(Text1(), Qt::Key_X);
    QVERIFY(Text1()->text().contains(QLatin1Char('x')));
    QCOMPARE(m->LastMenu, 2);
    QVERIFY(r.log.isEmpty());
}

// A receiver that set LastMenu to a row that does not exist: a key fails as the pointer's next
// row entry would (reported once, the program goes on), and Return then clicks nothing.
void TestKeys::keysWithABrokenLastMenu()
{
    OpenAndEnter(1);
    m->LastMenu = 99999;
    QTest::keyClick(Text1(), Qt::Key_Down);
    QCOMPARE(m->LastMenu, 99999);
    QTest::keyClick(Text1(), Qt::Key_Return);
    QVERIFY(r.log.isEmpty());
    QVERIFY(PicPopupPrivate::get(*m).Visible());
    m->LastMenu = 3;
    QTest::keyClick(Text1(), Qt::Key_Down);  // goes on from a row that exists
    QCOMPARE(m->LastMenu, 4);
}

// Shown while the program answers a key, the menu takes the focus at once on its first row;
// shown by the pointer, later, or with no input at all, it keeps to the pointer's rule: no
// highlight (and no focus) until a row is entered.
void TestKeys::shownInAnswerToAKey_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("forKeys");
    QTest::addRow("a key press") << "key" << true;
    QTest::addRow("a shortcut") << "shortcut" << true;
    QTest::addRow("a pointer press") << "press" << false;
    QTest::addRow("a timer after a key") << "timer" << false;
    QTest::addRow("a pointer press after a key") << "key then press" << false;
    QTest::addRow("no input") << "call" << false;
}

void TestKeys::shownInAnswerToAKey()
{
    QFETCH(QString, how);
    QFETCH(bool, forKeys);
    Opener opener;
    opener.setGeometry(100, 400, 200, 100);
    opener.show();
    opener.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&opener));
    const auto open = [&] { m->ShowMenu(3000, 1500); };
    QShortcut shortcut(QKeySequence(Qt::Key_F10 | Qt::ShiftModifier), &opener);
    QObject::connect(&shortcut, &QShortcut::activated, &opener, open);
    if (how == QLatin1String("key"))
        opener.onKey = open;
    if (how == QLatin1String("press") || how == QLatin1String("key then press"))
        opener.onPointer = open;
    if (how == QLatin1String("key"))
        QTest::keyClick(&opener, Qt::Key_Menu);
    else if (how == QLatin1String("shortcut"))
        QTest::keyClick(&opener, Qt::Key_F10, Qt::ShiftModifier);
    else if (how == QLatin1String("press"))
        QTest::mouseClick(&opener, Qt::RightButton);
    else if (how == QLatin1String("key then press")) {
        QTest::keyClick(&opener, Qt::Key_X);
        QTest::mouseClick(&opener, Qt::RightButton);
    } else if (how == QLatin1String("timer")) {
        QTest::keyClick(&opener, Qt::Key_X);
        QTimer::singleShot(0, &opener, [&] { m->ShowMenu(3000, 1500); });
        QTRY_VERIFY(PicPopupPrivate::get(*m).Visible());
    } else {
        m->ShowMenu(3000, 1500);
    }
    QVERIFY(PicPopupPrivate::get(*m).Visible());
    client = sample::MenuClient(*m);
    auto* c = PicPopupPrivate::LoadedControls(*m);
    if (forKeys) {
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Text1()));
        QCOMPARE(m->LastMenu, 0);
        QCOMPARE(c->LBLmenu(0).BackColor(), m->BackColorOver);
        QVERIFY(c->LBLleftUp.Visible());
        QCOMPARE(c->LBLleftUp.Top(), c->LBLmenu(0).Top() - 60.0f);
        QTest::keyClick(Text1(), Qt::Key_Down);
        QTest::keyClick(Text1(), Qt::Key_Return);
        QCOMPARE(r.log, QStringList{"Click 1 tag="});  // no MouseMove: no pointer moved
    } else {
        // (The offscreen platform activates every window it shows: the focus proves nothing here.)
        QCoreApplication::processEvents();
        QCOMPARE(m->LastMenu, 4);  // as building left it
        for (int row = 0; row <= 4; ++row)
            QCOMPARE(c->LBLmenu(row).BackColor(), PicPopupPrivate::get(*m).BackColor());
        QVERIFY(!c->LBLleftUp.Visible());
        QVERIFY(r.log.isEmpty());
    }
    m->HideMenu();
}

QTEST_MAIN(TestKeys)
#include "test_keys.moc"
