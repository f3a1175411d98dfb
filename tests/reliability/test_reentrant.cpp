// Receivers that call back into the menu from inside its events. Each case acts once, inside
// the event for row 2 (or inside Closed), while the pointer hovers row 1, hovers row 2 and
// clicks row 2 (or, for Closed, while HideMenu runs). Each row runs in a child process, so a
// crash fails only its own row.
#include "ReliabilityFixture.h"
#include "popup_menu/PicPopup_p.h"

#include <QTimer>
#include <QtTest>

using namespace picpopup;

using namespace rel;

namespace {

enum class Action { Hide, Destroy, Show, Add, LastMinus1, Last99999 };

void Perform(PicPopup& m, Action a)
{
    switch (a) {
    case Action::Hide: m.HideMenu(); break;
    case Action::Destroy: m.DestroyMenu(); break;
    case Action::Show: m.ShowMenu(1500, 1500); break;
    case Action::Add: m.AddItem(QStringLiteral("Added"), Icon('a'), QStringLiteral("added")); break;
    case Action::LastMinus1: m.LastMenu = -1; break;
    case Action::Last99999: m.LastMenu = 99999; break;
    }
}

// Rows that show the highlight colours. A sound menu highlights at most the row LastMenu names.
QList<int> HighlightedRows(PicPopup& m)
{
    QList<int> rows;
    auto* c = PicPopupPrivate::LoadedControls(m);
    if (!c)
        return rows;
    for (int i = 0; i <= c->LBLmenu.UBound(); ++i) {
        if (c->LBLmenu(i).BackColor() == m.BackColorOver || c->LBLtop(i).BackColor() == m.BackColorOver)
            rows << i;
    }
    return rows;
}

QString Joined(const QStringList& log) { return log.join(QStringLiteral(" | ")); }

}  // namespace

class TestReentrant : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QuietPlatformWarnings(); }
    void actionInsideEvent_data();
    void actionInsideEvent();
    void addWhileRowHighlighted_data();
    void addWhileRowHighlighted();
    void closedThatAlwaysHides();
    void failingHoverDoesNotStopTheEventLoop();
};

void TestReentrant::actionInsideEvent_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("log");     // events raised while driving
    QTest::addColumn<int>("lastMenu");    // -2: not looked at (the menu is gone)
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("nbItem");
    QTest::addColumn<int>("failures");    // lines the dispatcher reported on stderr

    const QString hover = QStringLiteral("MouseMove 1 | MouseMove 2");
    const QString click = hover + QStringLiteral(" | MouseDown 2 | MouseUp 2 | Click 2");
    const int H = int(Action::Hide), D = int(Action::Destroy), S = int(Action::Show), A = int(Action::Add),
              M1 = int(Action::LastMinus1), M9 = int(Action::Last99999);

    // Click comes after the click has hidden the window.
    QTest::addRow("Click/hide") << "Click" << H << click + " | Closed" << 4 << false << true << 5 << 0;
    QTest::addRow("Click/destroy") << "Click" << D << click << 2 << false << false << 5 << 0;
    QTest::addRow("Click/show") << "Click" << S << click << 2 << true << true << 5 << 0;
    QTest::addRow("Click/add") << "Click" << A << click << 5 << false << true << 6 << 0;
    QTest::addRow("Click/LastMenu=-1") << "Click" << M1 << click << -1 << false << true << 5 << 0;
    QTest::addRow("Click/LastMenu=99999") << "Click" << M9 << click << 99999 << false << true << 5 << 0;

    // Closed is raised by HideMenu; a HideMenu inside it closes again and raises Closed again.
    QTest::addRow("Closed/hide") << "Closed" << H << "Closed" << 4 << false << true << 5 << 0;
    QTest::addRow("Closed/destroy") << "Closed" << D << "Closed" << 4 << false << false << 5 << 0;
    QTest::addRow("Closed/show") << "Closed" << S << "Closed" << 4 << true << true << 5 << 0;
    QTest::addRow("Closed/add") << "Closed" << A << "Closed" << 5 << false << true << 6 << 0;
    QTest::addRow("Closed/LastMenu=-1") << "Closed" << M1 << "Closed" << -1 << false << true << 5 << 0;
    QTest::addRow("Closed/LastMenu=99999") << "Closed" << M9 << "Closed" << 99999 << false << true << 5 << 0;

    // Hiding or destroying on the press leaves no window to release on: no MouseUp, no Click.
    QTest::addRow("MouseDown/hide") << "MouseDown" << H << hover + " | MouseDown 2 | Closed" << 4 << false << true << 5
                                    << 0;
    QTest::addRow("MouseDown/destroy") << "MouseDown" << D << hover + " | MouseDown 2" << 2 << false << false << 5 << 0;
    QTest::addRow("MouseDown/show") << "MouseDown" << S << click << 2 << false << true << 5 << 0;
    QTest::addRow("MouseDown/add") << "MouseDown" << A << click << 5 << false << true << 6 << 0;
    QTest::addRow("MouseDown/LastMenu=-1") << "MouseDown" << M1 << click << -1 << false << true << 5 << 0;
    QTest::addRow("MouseDown/LastMenu=99999") << "MouseDown" << M9 << click << 99999 << false << true << 5 << 0;

    // A MouseUp receiver that hides or destroys the window cancels the click.
    QTest::addRow("MouseUp/hide") << "MouseUp" << H << hover + " | MouseDown 2 | MouseUp 2 | Closed" << 4 << false
                                  << true << 5 << 0;
    QTest::addRow("MouseUp/destroy") << "MouseUp" << D << hover + " | MouseDown 2 | MouseUp 2" << 2 << false << false
                                     << 5 << 0;
    QTest::addRow("MouseUp/show") << "MouseUp" << S << click << 2 << false << true << 5 << 0;
    QTest::addRow("MouseUp/add") << "MouseUp" << A << click << 5 << false << true << 6 << 0;
    QTest::addRow("MouseUp/LastMenu=-1") << "MouseUp" << M1 << click << -1 << false << true << 5 << 0;
    QTest::addRow("MouseUp/LastMenu=99999") << "MouseUp" << M9 << click << 99999 << false << true << 5 << 0;

    // MouseMove is raised before the highlight moves: the highlight then goes on with whatever
    // the receiver left. Hidden there, the menu keeps row 2 highlighted for its next show.
    QTest::addRow("MouseMove/hide") << "MouseMove" << H << hover + " | Closed" << 2 << false << true << 5 << 0;
    QTest::addRow("MouseMove/destroy") << "MouseMove" << D << hover << 1 << false << false << 5 << 0;
    QTest::addRow("MouseMove/show") << "MouseMove" << S << click << 2 << false << true << 5 << 0;
    QTest::addRow("MouseMove/add") << "MouseMove" << A << click << 2 << false << true << 6 << 0;
    // The highlight cannot restore row -1 / 99999: the dispatcher reports it once, the click works.
    QTest::addRow("MouseMove/LastMenu=-1") << "MouseMove" << M1 << click << -1 << false << true << 5 << 1;
    QTest::addRow("MouseMove/LastMenu=99999") << "MouseMove" << M9 << click << 99999 << false << true << 5 << 1;
}

void TestReentrant::actionInsideEvent()
{
    REL_RUN_ROW_IN_CHILD();
    QFETCH(QString, event);
    QFETCH(int, action);
    QFETCH(QString, log);
    QFETCH(int, lastMenu);
    QFETCH(bool, visible);
    QFETCH(bool, loaded);
    QFETCH(int, nbItem);
    QFETCH(int, failures);

    PicPopup m;
    AddSampleRows(m);
    Recorder r;
    m.BindEvents(&r);
    m.ShowMenu(1500, 1500);
    QPointer<QWidget> client = MenuClient(m);
    QVERIFY(client);
    QVERIFY(QTest::qWaitForWindowExposed(client->window()));
    const QPoint row1 = CaptionPoint(m, 1), row2 = CaptionPoint(m, 2);

    bool done = false;
    r.inside = [&](const QString& e, int32_t index) {
        if (done || e != event || (index != 2 && e != QLatin1String("Closed")))
            return;
        done = true;
        Perform(m, Action(action));
    };

    StderrCapture err;
    if (event == QLatin1String("Closed")) {
        QCOMPARE(ErrorOf([&] { m.HideMenu(); }), 0);
    } else {
        QTest::mouseMove(client, row1);
        if (client && PicPopupPrivate::get(m).IsLoaded() && PicPopupPrivate::get(m).Visible())
            QTest::mouseMove(client, row2);
        if (client && PicPopupPrivate::get(m).IsLoaded() && PicPopupPrivate::get(m).Visible())
            QTest::mouseClick(client, Qt::LeftButton, {}, row2);
    }
    rel::Settle();  // deletes a window destroyed inside an event
    const QStringList failed = FailureLines(err.Take());

    QVERIFY(done);
    QCOMPARE(Joined(r.log), log);
    QCOMPARE(failed.size(), failures);
    QCOMPARE(PicPopupPrivate::get(m).IsLoaded(), loaded);
    QCOMPARE(PicPopupPrivate::Inspect(m).NbItem, nbItem);
    QCOMPARE(m.LastMenu, lastMenu);
    if (loaded)
        QCOMPARE(PicPopupPrivate::get(m).Visible(), visible);
    else
        QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0);
    // A receiver that wrote nonsense into LastMenu has broken the menu's bookkeeping itself.
    if (action != int(Action::LastMinus1) && action != int(Action::Last99999) && loaded) {
        const QList<int> lit = HighlightedRows(m);
        QStringList shown;
        for (int i : lit)
            shown << QString::number(i);
        QVERIFY2(lit.isEmpty() || lit == QList<int>{m.LastMenu},
                 qPrintable(QStringLiteral("rows shown highlighted: %1; LastMenu %2")
                                .arg(shown.join(QLatin1Char(',')), QString::number(m.LastMenu))));
    }

    // Afterwards the menu goes on: the program puts LastMenu right, shows, hovers, closes.
    r.inside = nullptr;
    r.log.clear();
    if (!loaded) {
        QCOMPARE(ErrorOf([&] { m.ShowMenu(1500, 1500); }), int(picpopup::ErrObjectUnloaded));
        QCOMPARE(VisibleTopLevels(), 0);
        QVERIFY(r.log.isEmpty());
        return;
    }
    m.LastMenu = PicPopupPrivate::LoadedControls(m)->LBLmenu.UBound();
    m.ShowMenu(1500, 1500);
    QVERIFY(QTest::qWaitForWindowExposed(client->window()));
    StderrCapture err2;
    QTest::mouseMove(client, CaptionPoint(m, 0));
    QCOMPARE(Joined(r.log), QStringLiteral("MouseMove 0"));
    QCOMPARE(m.LastMenu, 0);
    QCOMPARE(PicPopupPrivate::LoadedControls(m)->LBLmenu(0).BackColor(), m.BackColorOver);
    QCOMPARE(ErrorOf([&] { m.HideMenu(); }), 0);
    QCOMPARE(FailureLines(err2.Take()).size(), 0);
    QCOMPARE(Joined(r.log), QStringLiteral("MouseMove 0 | Closed"));
}

// The smallest form of the "add" rows above, without any receiver: AddItem moves LastMenu to
// the new row while another row shows the highlight, and the next hover restores the new row
// instead, so the old one stays highlighted. A new row also copies row 0's colours.
void TestReentrant::addWhileRowHighlighted_data()
{
    QTest::addColumn<int>("hovered");
    QTest::addRow("row 1 highlighted") << 1;
    QTest::addRow("row 0 highlighted (the model of new rows)") << 0;
}

void TestReentrant::addWhileRowHighlighted()
{
    QFETCH(int, hovered);
    PicPopup m;
    AddSampleRows(m);
    m.ShowMenu(1500, 1500);
    QPointer<QWidget> client = MenuClient(m);
    QVERIFY(client);
    QVERIFY(QTest::qWaitForWindowExposed(client->window()));
    QTest::mouseMove(client, CaptionPoint(m, hovered));
    QCOMPARE(m.LastMenu, hovered);
    m.AddItem(QStringLiteral("Added"));
    QCOMPARE(m.LastMenu, 5);
    QTest::mouseMove(client, CaptionPoint(m, 2));
    QCOMPARE(m.LastMenu, 2);
    QCOMPARE(HighlightedRows(m), QList<int>{2});
}

// A Closed receiver that always calls HideMenu. Each HideMenu raises Closed again, so a menu
// that does not guard against this recurses until the stack runs out.
void TestReentrant::closedThatAlwaysHides()
{
    if (!InChild()) {
        // Only the child runs it: a stack overflow must not take the other tests with it.
        const QString failure = RunRowInChild();
        if (!failure.isEmpty())
            QFAIL(qPrintable(failure.right(6000)));  // the end holds the sanitizer report
        return;
    }
    PicPopup m;
    AddSampleRows(m);
    Recorder r;
    int depth = 0;
    r.inside = [&](const QString& e, int32_t) {
        if (e != QLatin1String("Closed") || ++depth > 100000)
            return;  // the bound only keeps a broken menu from taking forever to crash
        m.HideMenu();
    };
    m.BindEvents(&r);
    m.ShowMenu(1500, 1500);
    QCOMPARE(ErrorOf([&] { m.HideMenu(); }), 0);
    QVERIFY(!PicPopupPrivate::get(m).Visible());
    // One close request, however the receiver reacts, should end in a bounded number of Closed.
    QVERIFY2(r.log.size() <= 2, qPrintable(QStringLiteral("Closed raised %1 times").arg(r.log.size())));
}

// A hover whose handler fails is reported on stderr once and does not stop the event loop.
void TestReentrant::failingHoverDoesNotStopTheEventLoop()
{
    PicPopup m;
    AddSampleRows(m);
    Recorder r;
    r.inside = [&](const QString& e, int32_t index) {
        if (e == QLatin1String("MouseMove") && index == 1)
            m.LastMenu = 99999;
    };
    m.BindEvents(&r);
    m.ShowMenu(1500, 1500);
    QPointer<QWidget> client = MenuClient(m);
    QVERIFY(client);
    QVERIFY(QTest::qWaitForWindowExposed(client->window()));

    StderrCapture err;
    // The receiver breaks LastMenu inside MouseMove; the highlight that follows cannot restore
    // row 99999 and fails.
    QTest::mouseMove(client, CaptionPoint(m, 1));
    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });
    QTRY_VERIFY(timerRan);
    const QStringList failed = FailureLines(err.Take());
    QCOMPARE(failed.size(), 1);
    QVERIFY2(failed[0].endsWith(QLatin1String(": run-time error 6 in MouseMove: Overflow")), qPrintable(failed[0]));
    QCOMPARE(Joined(r.log), QStringLiteral("MouseMove 1"));
    QCOMPARE(m.LastMenu, 99999);
    QVERIFY(PicPopupPrivate::LoadedControls(m)->LBLmenu(1).BackColor() != m.BackColorOver);

    // Put right, the next hover works and nothing more is reported.
    m.LastMenu = 4;
    StderrCapture err2;
    QTest::mouseMove(client, CaptionPoint(m, 3));
    QCOMPARE(FailureLines(err2.Take()).size(), 0);
    QCOMPARE(r.log.last(), QStringLiteral("MouseMove 3"));
    QCOMPARE(m.LastMenu, 3);
    QCOMPARE(PicPopupPrivate::LoadedControls(m)->LBLmenu(3).BackColor(), m.BackColorOver);
}

QTEST_MAIN(TestReentrant)
#include "test_reentrant.moc"
