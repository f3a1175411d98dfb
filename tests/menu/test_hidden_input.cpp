// Pointer input that reaches the menu's window after it was hidden: the window system still
// delivers what was queued before the hide (a fast second click, the second half of a double
// click), and none of it may raise an event. A double click on "Save" must not save twice.
#include "MenuFixture.h"
#include "MenuWindow.h"
#include "popup_menu/PicPopup_p.h"

#include <QApplication>
#include <QtTest>

using namespace picpopup;

using fixture::AddSampleRows;
using fixture::Recorder;
using sample::CaptionOf;

namespace {

enum class Then { DoubleClick, SecondClick, ClickAfterHideMenu, MovesAfterHideMenu };

}  // namespace

class TestHiddenInput : public QObject {
    Q_OBJECT
private slots:
    void hiddenMenuRaisesNothing_data();
    void hiddenMenuRaisesNothing();
    void surfaceOfHiddenFormGetsNoPress();
};

void TestHiddenInput::hiddenMenuRaisesNothing_data()
{
    QTest::addColumn<int>("then");
    QTest::addColumn<QStringList>("expected");
    const QStringList click{"MouseDown 2 tag= button=1 shift=0", "MouseUp 2 tag= button=1 shift=0", "Click 2 tag="};
    QTest::addRow("double click on a row") << int(Then::DoubleClick) << click;
    QTest::addRow("a second click queued behind the first") << int(Then::SecondClick) << click;
    QTest::addRow("a click after HideMenu") << int(Then::ClickAfterHideMenu) << QStringList{"Closed"};
    QTest::addRow("moves over other rows after HideMenu") << int(Then::MovesAfterHideMenu) << QStringList{"Closed"};
}

void TestHiddenInput::hiddenMenuRaisesNothing()
{
    QFETCH(int, then);
    QFETCH(QStringList, expected);
    PicPopup m;
    AddSampleRows(m);
    Recorder r;
    m.BindEvents(&r);
    m.ShowMenu(3000, 1500);
    QWidget* client = sample::MenuClient(m);
    QVERIFY(client);
    QVERIFY(QTest::qWaitForWindowExposed(client->window()));
    const QPoint row2 = CaptionOf(2);
    sample::SendMouse(client, QEvent::MouseMove, row2);
    QCOMPARE(m.LastMenu, 2);
    r.log.clear();

    switch (Then(then)) {
    case Then::DoubleClick:
        sample::SendMouse(client, QEvent::MouseButtonPress, row2);
        sample::SendMouse(client, QEvent::MouseButtonRelease, row2);
        sample::SendMouse(client, QEvent::MouseButtonPress, row2);
        sample::SendMouse(client, QEvent::MouseButtonDblClick, row2);
        sample::SendMouse(client, QEvent::MouseButtonRelease, row2);
        break;
    case Then::SecondClick:
        for (int i = 0; i < 2; ++i) {
            sample::SendMouse(client, QEvent::MouseButtonPress, row2);
            sample::SendMouse(client, QEvent::MouseButtonRelease, row2);
        }
        break;
    case Then::ClickAfterHideMenu:
        m.HideMenu();
        sample::SendMouse(client, QEvent::MouseButtonPress, row2);
        sample::SendMouse(client, QEvent::MouseButtonRelease, row2);
        break;
    case Then::MovesAfterHideMenu:
        m.HideMenu();
        for (int row = 0; row < 4; ++row)
            sample::SendMouse(client, QEvent::MouseMove, CaptionOf(row));
        break;
    }
    QCOMPARE(r.log, expected);
    QVERIFY(!PicPopupPrivate::get(m).Visible());
    // Moves over the hidden window left the highlight where the last shown hover put it.
    QCOMPARE(m.LastMenu, Then(then) == Then::DoubleClick || Then(then) == Then::SecondClick ? 2 : 4);

    // Shown again, the menu answers the pointer as before.
    m.ShowMenu(3000, 1500);
    r.log.clear();
    sample::SendMouse(client, QEvent::MouseMove, CaptionOf(1));
    QCOMPARE(r.log, QStringList{"MouseMove 1 tag="});
}

// A press on the bare surface of a hidden form does not reach its MouseDown handler either.
void TestHiddenInput::surfaceOfHiddenFormGetsNoPress()
{
    struct Surface : PicPopupPrivate {
        explicit Surface(PicPopup& owner) : PicPopupPrivate(owner) {}
        int presses = 0;
        void Form_MouseDown(int16_t, int16_t, float, float) override { ++presses; }
    };
    PicPopup owner;
    Surface m(owner);
    AddSampleRows(m);
    m.ShowMenu(3000, 1500);
    QWidget* client = sample::MenuClient(m);
    QVERIFY(client);
    const QPoint gap(40, 80);  // the separator's band: no row there
    sample::SendMouse(client, QEvent::MouseButtonPress, gap);
    sample::SendMouse(client, QEvent::MouseButtonRelease, gap);
    QCOMPARE(m.presses, 1);
    m.HideMenu();
    sample::SendMouse(client, QEvent::MouseButtonPress, gap);
    sample::SendMouse(client, QEvent::MouseButtonRelease, gap);
    QCOMPARE(m.presses, 1);
}

QTEST_MAIN(TestHiddenInput)
#include "test_hidden_input.moc"
