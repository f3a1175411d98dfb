// A receiver destroyed while it is bound, the Qt way (deleteLater of the signals adapter) or the
// C++ way (delete of a PicPopupEvents receiver), from inside each of its events: the menu must
// stop calling it, and go on working. A call into the freed receiver fails the row under
// AddressSanitizer (and usually crashes without it); each row runs in a child process.
#include "ReliabilityFixture.h"
#include "popup_menu/PicPopup_p.h"

#include <picpopup/PicPopupSignals.h>

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace picpopup;

using namespace rel;

namespace {

enum class Kind { AdapterDeleteLater, AdapterDelete, ReceiverDelete };

// A plain receiver that can delete itself inside an event.
struct SelfDeleting : PicPopupEvents {
    QString when;
    bool* gone = nullptr;
    void Maybe(const char* event)
    {
        if (when == QLatin1String(event)) {
            *gone = true;
            delete this;
        }
    }
    void Click(int32_t, QString&) override { Maybe("Click"); }
    void Closed() override { Maybe("Closed"); }
    void MouseDown(int32_t, QString&, int16_t&, int16_t&) override { Maybe("MouseDown"); }
    void MouseUp(int32_t, QString&, int16_t&, int16_t&) override { Maybe("MouseUp"); }
    void MouseMove(int32_t, QString&) override { Maybe("MouseMove"); }
    void Hidden() override { Maybe("Hidden"); }
};

}  // namespace

class TestReceiverLifetime : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QuietPlatformWarnings(); }
    void receiverGoesInsideEvent_data();
    void receiverGoesInsideEvent();
    void receiverGoneBetweenShows();
};

void TestReceiverLifetime::receiverGoesInsideEvent_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("kind");
    const char* events[] = {"Click", "Closed", "MouseDown", "MouseUp", "MouseMove", "Hidden"};
    const struct {
        const char* name;
        Kind kind;
    } kinds[] = {{"deleteLater adapter", Kind::AdapterDeleteLater},
                 {"delete adapter", Kind::AdapterDelete},
                 {"delete receiver", Kind::ReceiverDelete}};
    for (const char* e : events)
        for (const auto& k : kinds)
            QTest::addRow("%s/%s", e, k.name) << QString::fromLatin1(e) << int(k.kind);
}

void TestReceiverLifetime::receiverGoesInsideEvent()
{
    REL_RUN_ROW_IN_CHILD();
    QFETCH(QString, event);
    QFETCH(int, kind);

    PicPopup m;
    AddSampleRows(m);
    bool gone = false;
    QPointer<PicPopupSignals> adapter;
    if (Kind(kind) == Kind::ReceiverDelete) {
        auto* r = new SelfDeleting;
        r->when = event;
        r->gone = &gone;
        m.BindEvents(r);
    } else {
        adapter = new PicPopupSignals;
        m.BindEvents(adapter);
        const auto end = [&, event, kind](const char* raised) {
            if (gone || event != QLatin1String(raised))
                return;
            gone = true;
            if (Kind(kind) == Kind::AdapterDeleteLater)
                adapter->deleteLater();
            else
                delete adapter.data();
        };
        PicPopupSignals* a = adapter;
        connect(a, &PicPopupSignals::clicked, this, [end] { end("Click"); });
        connect(a, &PicPopupSignals::closed, this, [end] { end("Closed"); });
        connect(a, &PicPopupSignals::mouseDown, this, [end] { end("MouseDown"); });
        connect(a, &PicPopupSignals::mouseUp, this, [end] { end("MouseUp"); });
        connect(a, &PicPopupSignals::mouseMoved, this, [end] { end("MouseMove"); });
        connect(a, &PicPopupSignals::hidden, this, [end] { end("Hidden"); });
    }

    StderrCapture err;
    m.ShowMenu(1500, 1500);
    QWidget* client = MenuClient(m);
    QVERIFY(client);
    QVERIFY(QTest::qWaitForWindowExposed(client->window()));
    // Every event once: moves onto rows 1 and 2, a click on row 2 (MouseDown, MouseUp, Hidden,
    // Click), then a show and HideMenu (Hidden, Closed).
    QTest::mouseMove(client, CaptionPoint(m, 1));
    QTest::mouseMove(client, CaptionPoint(m, 2));
    QTest::mouseClick(client, Qt::LeftButton, {}, CaptionPoint(m, 2));
    m.ShowMenu(1500, 1500);
    m.HideMenu();
    QVERIFY(gone);
    Settle();
    QVERIFY(!adapter);

    // The menu goes on without a receiver: every event again, into nothing.
    for (int round = 0; round < 2; ++round) {
        m.ShowMenu(1500, 1500);
        QTest::mouseMove(client, CaptionPoint(m, 0));
        QTest::mouseMove(client, CaptionPoint(m, 3));
        QTest::mouseClick(client, Qt::LeftButton, {}, CaptionPoint(m, 3));
        QVERIFY(!PicPopupPrivate::get(m).Visible());
        m.ShowMenu(1500, 1500);
        QVERIFY(PicPopupPrivate::get(m).Visible());
        m.HideMenu();
        Settle();
    }
    QCOMPARE(FailureLines(err.Take()), QStringList());
    QCOMPARE(m.LastMenu, 4);
    m.DestroyMenu();
}

// Destroyed with nothing raised: the next show, hover and click call nobody, also when a new
// receiver takes the freed receiver's place in memory (as the allocator often does).
void TestReceiverLifetime::receiverGoneBetweenShows()
{
    PicPopup m;
    AddSampleRows(m);
    auto* first = new PicPopupSignals;
    m.BindEvents(first);
    delete first;
    auto second = std::make_unique<PicPopupSignals>();
    QSignalSpy moved(second.get(), &PicPopupSignals::mouseMoved);
    m.ShowMenu(1500, 1500);
    QWidget* client = MenuClient(m);
    QVERIFY(client);
    QTest::mouseMove(client, CaptionPoint(m, 1));
    QTest::mouseClick(client, Qt::LeftButton, {}, CaptionPoint(m, 1));
    QCOMPARE(moved.count(), 0);
    m.BindEvents(second.get());
    m.ShowMenu(1500, 1500);
    QTest::mouseMove(client, CaptionPoint(m, 2));
    QCOMPARE(moved.count(), 1);
    m.DestroyMenu();
}

QTEST_MAIN(TestReceiverLifetime)
#include "test_receiver_lifetime.moc"
