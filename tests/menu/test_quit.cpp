// Closing and quitting a program that has a menu: a close the program asks for (close(),
// QCoreApplication::quit()) is honoured, one from the window manager keeps its effect.
#include "MenuWindow.h"
#include "PlainForm.h"
#include "QuitCase.h"
#include "SampleMenu.h"
#include "popup_menu/PicPopup_p.h"

#include <picpopup/PicPopupSignals.h>

#include <QApplication>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

using namespace picpopup;

class TestQuit : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }
    void quitEndsExec_data() { quit_case::AddRows(); }
    void quitEndsExec();
    void closeRequests_data();
    void closeRequests();
};

void TestQuit::quitEndsExec()
{
    QFETCH(QString, state);
    QFETCH(bool, form);
    int status = -1;
    quit_case::Run(state, form, &status);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(status, 0);
}

void TestQuit::closeRequests_data()
{
    QTest::addColumn<bool>("spontaneous");  // the window manager's request, not the program's
    QTest::addColumn<bool>("focused");
    QTest::newRow("program, menu unfocused") << false << false;
    QTest::newRow("program, menu focused") << false << true;
    QTest::newRow("window manager, menu unfocused") << true << false;
    QTest::newRow("window manager, menu focused") << true << true;
}

// Either request hides the menu quietly (hidden(), no closed()) and leaves it loaded; only the
// program's is accepted. A form with a control box unloads on either; only the program's is
// accepted.
void TestQuit::closeRequests()
{
    QFETCH(bool, spontaneous);
    QFETCH(bool, focused);
    const auto request = [&](QWidget* w) {
        return spontaneous ? QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
                                 w->windowHandle())
                           : w->close();
    };

    PicPopup m;
    sample::AddSampleRows(m);
    PicPopupSignals events;
    m.BindEvents(&events);
    QSignalSpy hidden(&events, &PicPopupSignals::hidden);
    QSignalSpy closed(&events, &PicPopupSignals::closed);
    m.ShowMenu(4500, 4500);
    QWidget* client = sample::MenuClient(m);
    QVERIFY(client);
    QVERIFY(QTest::qWaitForWindowExposed(client->window()));
    if (focused) {
        sample::SendMouse(client, QEvent::MouseMove, sample::CaptionOf(1));
        QTRY_VERIFY(client->window()->isActiveWindow());
    }
    QCOMPARE(request(client->window()), !spontaneous);
    QVERIFY(!PicPopupPrivate::get(m).Visible());
    QVERIFY(PicPopupPrivate::get(m).IsLoaded());
    QCOMPARE(hidden.count(), 1);
    QCOMPARE(closed.count(), 0);
    m.DestroyMenu();

    sample::PlainForm form(QStringLiteral("close test form"));
    form.Show();
    QWidget* window = forms::Application::FromHandle(form.hWnd());
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(request(window), !spontaneous);
    QVERIFY(!form.IsLoaded());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(TestQuit)
#include "test_quit.moc"
