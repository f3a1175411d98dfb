// An exception that leaves a receiver, a PicPopupEvents override or a slot of the signals
// adapter: the menu catches it where it called the receiver, reports it once under the event the
// receiver was in, and goes on with its own step as if the receiver had returned. Nothing
// reaches the caller of the Qt event or of HideMenu.
#include "ReliabilityFixture.h"
#include "popup_menu/PicPopup_p.h"

#include <picpopup/PicPopupSignals.h>

#include <QSignalSpy>
#include <QtTest>

#include <stdexcept>

using namespace picpopup;

using namespace rel;

namespace {

// Fails inside one event, the first time it comes, as a slot that calls the menu wrongly does;
// notes every event.
struct Failing : PicPopupEvents {
    PicPopup* menu = nullptr;
    QString when;
    bool std = false;  // throw a std::runtime_error instead of a failing menu call
    QStringList log;
    bool failed = false;
    bool reachedEnd = false;
    void At(const char* event)
    {
        log << QLatin1String(event);
        if (failed || when != QLatin1String(event))
            return;
        failed = true;
        if (std)
            throw std::runtime_error("no disk");
        menu->SetItem(9, QStringLiteral("x"));
        reachedEnd = true;
    }
    void Click(int32_t, QString&) override { At("Click"); }
    void Closed() override { At("Closed"); }
    void MouseDown(int32_t, QString&, int16_t&, int16_t&) override { At("MouseDown"); }
    void MouseUp(int32_t, QString&, int16_t&, int16_t&) override { At("MouseUp"); }
    void MouseMove(int32_t, QString&) override { At("MouseMove"); }
    void Hidden() override { At("Hidden"); }
};

}  // namespace

class TestReceiverErrors : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QuietPlatformWarnings(); }
    void reportedUnderTheEvent_data();
    void reportedUnderTheEvent();
    void slotOfTheAdapter();
    void hostRoutesTheReport_data();
    void hostRoutesTheReport();
};

void TestReceiverErrors::reportedUnderTheEvent_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("std");
    QTest::addColumn<QString>("log");  // the events of a hover onto row 1, a click on it, HideMenu
    QTest::addColumn<int>("lastMenu");  // before HideMenu: the hover's highlight, failure or not

    const QString all = QStringLiteral("MouseMove MouseDown MouseUp Hidden Click Hidden Closed");
    for (const char* e : {"Click", "Closed", "MouseDown", "MouseUp", "MouseMove", "Hidden"}) {
        QTest::addRow("%s/SetItem 340", e) << QString::fromLatin1(e) << false << all << 1;
        QTest::addRow("%s/std::exception", e) << QString::fromLatin1(e) << true << all << 1;
    }
}

void TestReceiverErrors::reportedUnderTheEvent()
{
    QFETCH(QString, event);
    QFETCH(bool, std);
    QFETCH(QString, log);
    QFETCH(int, lastMenu);

    PicPopup m;
    AddSampleRows(m);
    Failing r;
    r.menu = &m;
    r.when = event;
    r.std = std;
    m.BindEvents(&r);
    m.ShowMenu(1500, 1500);
    QWidget* client = MenuClient(m);
    QVERIFY(client);
    QVERIFY(QTest::qWaitForWindowExposed(client->window()));

    StderrCapture err;
    int lastBeforeHide = -1;
    try {
        sample::SendMouse(client, QEvent::MouseMove, CaptionPoint(m, 1));
        QTest::mouseClick(client, Qt::LeftButton, {}, CaptionPoint(m, 1));
        lastBeforeHide = m.LastMenu;
        m.ShowMenu(1500, 1500);
        m.HideMenu();
    } catch (...) {
        QFAIL("an exception left the menu");
    }
    const QStringList failed = FailureLines(err.Take());
    QCOMPARE(failed.size(), 1);
    const QString expected = std ? QStringLiteral(": unexpected failure in %1: no disk").arg(event)
                                 : QStringLiteral(": run-time error 340 in %1: Control array element '9' doesn't exist")
                                       .arg(event);
    QVERIFY2(failed[0].endsWith(expected), qPrintable(failed[0]));
    QVERIFY(!r.reachedEnd);
    QCOMPARE(r.log.join(QLatin1Char(' ')), log);
    QCOMPARE(lastBeforeHide, lastMenu);
    QVERIFY(!PicPopupPrivate::get(m).Visible());
    m.DestroyMenu();
}

// The way a Qt program meets it: SetItem on a row that is not there, in the clicked slot.
void TestReceiverErrors::slotOfTheAdapter()
{
    PicPopup m;
    AddSampleRows(m);
    PicPopupSignals events;
    m.BindEvents(&events);
    int after = 0, clicks = 0;
    connect(&events, &PicPopupSignals::clicked, this, [&] {
        m.SetItem(40, QStringLiteral("Recent"));
        ++after;
    });
    connect(&events, &PicPopupSignals::clicked, this, [&] { ++clicks; });
    m.ShowMenu(1500, 1500);
    QWidget* client = MenuClient(m);
    QVERIFY(client);
    StderrCapture err;
    try {
        QTest::mouseClick(client, Qt::LeftButton, {}, CaptionPoint(m, 2));
    } catch (...) {
        QFAIL("an exception left the menu");
    }
    const QStringList failed = FailureLines(err.Take());
    QCOMPARE(failed.size(), 1);
    QVERIFY2(failed[0].endsWith(QLatin1String(": run-time error 340 in Click: Control array element '40' doesn't exist")),
             qPrintable(failed[0]));
    QCOMPARE(after, 0);
    QCOMPARE(clicks, 0);  // the emit ended with the slot that threw
    QVERIFY(!PicPopupPrivate::get(m).Visible());
    // The menu and the press capture are as after any click: the next one clicks again.
    m.ShowMenu(1500, 1500);
    QSignalSpy clicked(&events, &PicPopupSignals::clicked);
    disconnect(&events, &PicPopupSignals::clicked, this, nullptr);
    QTest::mouseClick(client, Qt::LeftButton, {}, CaptionPoint(m, 3));
    QCOMPARE(clicked.count(), 1);
    m.DestroyMenu();
}

// The report is a Qt warning of the category "picpopup": a host program's message handler gets
// it instead of stderr, and logging rules silence it.
void TestReceiverErrors::hostRoutesTheReport_data()
{
    QTest::addColumn<bool>("silenced");
    QTest::newRow("routed to the host's handler") << false;
    QTest::newRow("silenced by a logging rule") << true;
}

void TestReceiverErrors::hostRoutesTheReport()
{
    QFETCH(bool, silenced);
    struct Message {
        QtMsgType type;
        QString category, text;
    };
    static QList<Message> seen;
    seen.clear();
    StderrCapture err;
    if (silenced)
        QLoggingCategory::setFilterRules(QStringLiteral("picpopup.warning=false"));
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            seen.append({type, QString::fromLatin1(context.category ? context.category : ""), text});
        });

    PicPopup m;
    AddSampleRows(m);
    Failing r;
    r.menu = &m;
    r.when = QStringLiteral("Click");
    m.BindEvents(&r);
    m.ShowMenu(1500, 1500);
    QWidget* client = MenuClient(m);
    QVERIFY(client);
    QTest::mouseClick(client, Qt::LeftButton, {}, CaptionPoint(m, 1));
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    const QByteArray written = err.Take();

    QVERIFY(r.failed);
    QVERIFY2(FailureLines(written).isEmpty(), written.constData());
    QList<Message> ours;
    for (const Message& msg : seen)
        if (msg.category == QLatin1String("picpopup"))
            ours << msg;
    if (silenced) {
        QCOMPARE(ours.size(), 0);
    } else {
        QCOMPARE(ours.size(), 1);
        QCOMPARE(ours[0].type, QtWarningMsg);
        QCOMPARE(ours[0].text, QStringLiteral("run-time error 340 in Click: Control array element '9' doesn't exist"));
    }
    m.DestroyMenu();
}

QTEST_MAIN(TestReceiverErrors)
#include "test_receiver_errors.moc"
