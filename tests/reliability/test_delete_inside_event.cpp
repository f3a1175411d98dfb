// An owner that destroys and deletes a one-shot menu inside one of its events: after the
// receiver returns, the menu must touch nothing of itself. Under AddressSanitizer a read or write
// of the freed object fails the row; each row runs in a child process, so only that row fails.
#include "ReliabilityFixture.h"
#include "popup_menu/PicPopup_p.h"

#include <QtTest>

using namespace picpopup;

using namespace rel;

namespace {

enum class End { Destroy, Delete, DestroyThenDelete };

}  // namespace

class TestDeleteInsideEvent : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QuietPlatformWarnings(); }
    void endInsideEvent_data();
    void endInsideEvent();
};

void TestDeleteInsideEvent::endInsideEvent_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("log");  // events raised, the last one being where the menu ended

    const QString hover = QStringLiteral("MouseMove 1 | MouseMove 2");
    const struct {
        const char* event;
        QString log;
    } events[] = {
        {"Click", hover + QStringLiteral(" | MouseDown 2 | MouseUp 2 | Click 2")},
        {"Closed", QStringLiteral("Closed")},
        {"MouseDown", hover + QStringLiteral(" | MouseDown 2")},
        {"MouseUp", hover + QStringLiteral(" | MouseDown 2 | MouseUp 2")},
        {"MouseMove", hover},
    };
    const struct {
        const char* name;
        End end;
    } ends[] = {{"DestroyMenu", End::Destroy}, {"delete", End::Delete}, {"DestroyMenu+delete", End::DestroyThenDelete}};
    for (const auto& e : events) {
        for (const auto& x : ends)
            QTest::addRow("%s/%s", e.event, x.name) << QString::fromLatin1(e.event) << int(x.end) << e.log;
    }
}

void TestDeleteInsideEvent::endInsideEvent()
{
    REL_RUN_ROW_IN_CHILD();
    QFETCH(QString, event);
    QFETCH(int, end);
    QFETCH(QString, log);

    PicPopup* m = new PicPopup;
    AddSampleRows(*m);
    Recorder r;
    m->BindEvents(&r);
    m->ShowMenu(1500, 1500);
    QPointer<QWidget> client = MenuClient(*m);
    QVERIFY(client);
    QVERIFY(QTest::qWaitForWindowExposed(client->window()));
    const QPoint row1 = CaptionPoint(*m, 1), row2 = CaptionPoint(*m, 2);

    bool done = false;
    r.inside = [&](const QString& e, int32_t index) {
        if (done || e != event || (index != 2 && e != QLatin1String("Closed")))
            return;
        done = true;
        if (End(end) != End::Delete)
            m->DestroyMenu();
        if (End(end) != End::Destroy) {
            delete m;
            m = nullptr;
        }
    };

    StderrCapture err;
    // Each step only while the menu is still there to take it, as a program would.
    const auto shown = [&] { return m && client && PicPopupPrivate::get(*m).IsLoaded() && PicPopupPrivate::get(*m).Visible(); };
    if (event == QLatin1String("Closed")) {
        m->HideMenu();
    } else {
        QTest::mouseMove(client, row1);
        if (shown())
            QTest::mouseMove(client, row2);
        if (shown())
            QTest::mouseClick(client, Qt::LeftButton, {}, row2);
    }
    // Whatever is left of the window still gets input for a while; it must raise nothing.
    if (client)
        QTest::mouseMove(client, row1);
    if (client)
        QTest::mouseClick(client, Qt::LeftButton, {}, row1);
    rel::Settle();
    QCOMPARE(FailureLines(err.Take()), QStringList());

    QVERIFY(done);
    QCOMPARE(r.log.join(QStringLiteral(" | ")), log);
    QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0);
    if (m) {
        QVERIFY(!PicPopupPrivate::get(*m).IsLoaded());
        QCOMPARE(ErrorOf([&] { m->ShowMenu(1500, 1500); }), int(picpopup::ErrObjectUnloaded));
        delete m;
    }
}

QTEST_MAIN(TestDeleteInsideEvent)
#include "test_delete_inside_event.moc"
