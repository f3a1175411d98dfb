// A menu used after DestroyMenu: every method and public variable, on a menu destroyed while
// shown with a row highlighted (its window active and focused). Nothing crashes, nothing
// creates a window again; the methods that need the window fail with "Object was unloaded".
// Each row runs in a child process, so a crash fails only its own row.
#include "ReliabilityFixture.h"
#include "popup_menu/PicPopup_p.h"

#include <picpopup/forms/NativeWindow.h>

#include <QtTest>

#include <functional>

using namespace picpopup;

using namespace rel;

namespace {

// Prepare puts a menu into the named state, keeps its window handle, empties the event log and
// calls DestroyMenu. The first test checks that outcome for three starting states. The second
// always starts from the active state, runs one Use from its table and compares the error, the
// counters and the log with that row's columns. Both bodies run in the child process; the parent
// only relays the verdict.
struct Destroyed {
    PicPopup m;
    Recorder events;
    int32_t oldHandle = 0;
};

using Use = std::function<void(Destroyed&)>;

// The menu as the demo builds it, shown, row 1 highlighted, then destroyed.
bool Prepare(Destroyed& d, const QString& state)
{
    AddSampleRows(d.m);
    d.m.BindEvents(&d.events);
    if (state == QLatin1String("hidden")) {
        d.m.ShowMenu(1500, 1500);
        d.m.HideMenu();
    } else if (state != QLatin1String("never shown")) {
        d.m.ShowMenu(1500, 1500);
        QWidget* client = MenuClient(d.m);
        // The window must be exposed before the simulated mouse move, and LastMenu == 1 then
        // proves that the highlight really took place. A false return fails the test instead of
        // letting it go on from the wrong state.
        if (!client || !QTest::qWaitForWindowExposed(client->window()))
            return false;
        QTest::mouseMove(client, CaptionPoint(d.m, 1));
        if (d.m.LastMenu != 1)
            return false;
    }
    // The handle has to be read before DestroyMenu, since hWnd() raises ErrObjectUnloaded
    // afterwards. If the form is not loaded, oldHandle stays 0.
    if (PicPopupPrivate::get(d.m).IsLoaded())
        d.oldHandle = d.m.hWnd();
    // Showing and hovering may already have logged events; clearing here means a later non-empty
    // log can only come from DestroyMenu or what follows it.
    d.events.log.clear();
    d.m.DestroyMenu();
    return true;
}

}  // namespace

// QTest stores column values as meta types, so addColumn<Use> and QFETCH(Use, ...) need this
// declaration. It must stand at global scope and before their first use.
Q_DECLARE_METATYPE(Use)

class TestAfterDestroy : public QObject {
    Q_OBJECT
private slots:
    // QTest runs this in the child too, even though the child is asked for a single row, so the
    // message filter is active in both processes.
    void initTestCase() { QuietPlatformWarnings(); }
    void destroyFromEachState_data();
    void destroyFromEachState();
    void useAfterDestroy_data();
    void useAfterDestroy();
};

void TestAfterDestroy::destroyFromEachState_data()
{
    // RunRowInChild passes function:tag on the command line to select the row, so each tag must be
    // unique within its test.
    QTest::addColumn<QString>("state");
    QTest::newRow("never shown") << QStringLiteral("never shown");
    QTest::newRow("shown and hidden") << QStringLiteral("hidden");
    QTest::newRow("shown, row highlighted, window active") << QStringLiteral("active");
}

// DestroyMenu unloads the window from any state, raises nothing and keeps the variables.
void TestAfterDestroy::destroyFromEachState()
{
    REL_RUN_ROW_IN_CHILD();
    QFETCH(QString, state);
    Destroyed d;
    // Only the active state moves the highlight, to row 1. Otherwise LastMenu is expected to be 4,
    // the index of the last of the five sample rows.
    const int32_t lastMenu = state == QLatin1String("active") ? 1 : 4;
    // Taken while the menu is still empty, so the MaxWidth check below says only that adding rows
    // and destroying the menu never shrank it.
    const auto before = PicPopupPrivate::Inspect(d.m);
    QVERIFY(Prepare(d, state));
    QVERIFY(PicPopupPrivate::LoadedControls(d.m) == nullptr);
    QVERIFY(!PicPopupPrivate::get(d.m).IsLoaded());
    QVERIFY(d.events.log.isEmpty());
    QCOMPARE(d.m.LastMenu, lastMenu);
    QCOMPARE(d.m.NbSpaceAfterCaption, 5);
    const auto after = PicPopupPrivate::Inspect(d.m);
    QCOMPARE(after.NbItem, 5);
    QCOMPARE(after.NbSeparator, 1);
    // Fits five rows of 285 and one separator of 150: 5 * 285 + 150 = 1575.
    QCOMPARE(after.NextTop, 1575);
    QVERIFY(after.MaxWidth >= before.MaxWidth);
    // Counts hidden top-level widgets as well. The retry keeps the event loop running, because the
    // window's deletion may still be pending.
    QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0);
}

void TestAfterDestroy::useAfterDestroy_data()
{
    // The values streamed into each row must follow this column order, and QTest checks their
    // types against the columns, hence the plain int for the error code below.
    QTest::addColumn<Use>("use");
    QTest::addColumn<int>("error");       // the picpopup::Error it throws, 0 for none
    QTest::addColumn<int>("nbItem");      // counters afterwards
    QTest::addColumn<int>("nbSeparator");
    QTest::addColumn<int>("nextTop");
    const int unloaded = picpopup::ErrObjectUnloaded;

    // AddItem on a destroyed menu moves only its counters.
    QTest::newRow("AddItem row") << Use([](Destroyed& d) { d.m.AddItem(QStringLiteral("Late"), Icon('a'), "k"); })
                                 << 0 << 6 << 1 << 1860;
    // A separator adds 150 to NextTop (1575 + 150 = 1725) and counts in NbSeparator, not in
    // NbItem.
    QTest::newRow("AddItem separator") << Use([](Destroyed& d) { d.m.AddItem(QStringLiteral("-")); }) << 0 << 5 << 2
                                       << 1725;
    QTest::newRow("SetItem existing row") << Use([](Destroyed& d) { d.m.SetItem(1, QStringLiteral("x"), Icon('b')); })
                                          << unloaded << 5 << 1 << 1575;
    // Index 99 gives the same error as an existing row: the unloaded window is what gets reported,
    // not the bad index.
    QTest::newRow("SetItem missing row") << Use([](Destroyed& d) { d.m.SetItem(99, QStringLiteral("x")); })
                                         << unloaded << 5 << 1 << 1575;
    QTest::newRow("ShowMenu at the cursor") << Use([](Destroyed& d) { d.m.ShowMenu(); }) << unloaded << 5 << 1 << 1575;
    QTest::newRow("ShowMenu at a point") << Use([](Destroyed& d) { d.m.ShowMenu(1500, 1500); }) << unloaded << 5 << 1
                                         << 1575;
    QTest::newRow("HideMenu") << Use([](Destroyed& d) { d.m.HideMenu(); }) << unloaded << 5 << 1 << 1575;
    QTest::newRow("DestroyMenu again") << Use([](Destroyed& d) { d.m.DestroyMenu(); }) << 0 << 5 << 1 << 1575;
    // The old handle names no window any more: nothing happens.
    QTest::newRow("ShowOn old handle") << Use([](Destroyed& d) { d.m.ShowOn(d.oldHandle, -1); }) << 0 << 5 << 1
                                       << 1575;
    QTest::newRow("ShowOn no handle") << Use([](Destroyed& d) { d.m.ShowOn(0, 0); }) << 0 << 5 << 1 << 1575;
    QTest::newRow("BindEvents then HideMenu") << Use([](Destroyed& d) {
        d.m.BindEvents(nullptr);
        d.m.BindEvents(&d.events);
        d.m.HideMenu();
    }) << unloaded << 5 << 1 << 1575;
    // The variables are plain values; writing any of them needs no window.
    QTest::newRow("LastMenu written, then ShowMenu") << Use([](Destroyed& d) {
        // 99999 also serves as a marker: the test body skips its LastMenu comparison when it finds
        // this value.
        d.m.LastMenu = 99999;
        QCOMPARE(d.m.LastMenu, 99999);
        d.m.ShowMenu(0, 0);
    }) << unloaded << 5 << 1 << 1575;
    QTest::newRow("NbSpaceAfterCaption written, then AddItem") << Use([](Destroyed& d) {
        d.m.NbSpaceAfterCaption = -1;
        d.m.AddItem(QStringLiteral("Late"));
        QCOMPARE(d.m.NbSpaceAfterCaption, -1);
    }) << 0 << 6 << 1 << 1860;
    QTest::newRow("colours written, then HideMenu") << Use([](Destroyed& d) {
        d.m.ForeColorOver = picpopup::RGB(255, 255, 0);
        d.m.BackColorOver = 128;
        QCOMPARE(d.m.ForeColorOver, picpopup::RGB(255, 255, 0));
        QCOMPARE(d.m.BackColorOver, 128);
        d.m.HideMenu();
    }) << unloaded << 5 << 1 << 1575;
    QTest::newRow("Inspect and LoadedControls") << Use([](Destroyed& d) {
        QVERIFY(PicPopupPrivate::LoadedControls(d.m) == nullptr);
        QCOMPARE(PicPopupPrivate::Inspect(d.m).NbItem, 5);
    }) << 0 << 5 << 1 << 1575;
    // The window properties the form inherits fail the same way and load nothing.
    QTest::newRow("Visible") << Use([](Destroyed& d) { (void)PicPopupPrivate::get(d.m).Visible(); }) << unloaded << 5 << 1 << 1575;
    QTest::newRow("hWnd") << Use([](Destroyed& d) { (void)d.m.hWnd(); }) << unloaded << 5 << 1 << 1575;
    QTest::newRow("Load") << Use([](Destroyed& d) { PicPopupPrivate::get(d.m).Load(); }) << unloaded << 5 << 1 << 1575;
    QTest::newRow("Show") << Use([](Destroyed& d) { PicPopupPrivate::get(d.m).Show(); }) << unloaded << 5 << 1 << 1575;
    QTest::newRow("Left") << Use([](Destroyed& d) { PicPopupPrivate::get(d.m).setLeft(0); }) << unloaded << 5 << 1 << 1575;
    // Everything at once, twice over: still no window.
    QTest::newRow("every method in turn") << Use([](Destroyed& d) {
        // Each round adds one separator and one row, so NextTop grows by 150 + 285 = 435 and ends
        // at 1575 + 2 * 435 = 2445, with 7 items and 3 separators.
        for (int round = 0; round < 2; ++round) {
            d.m.AddItem(QStringLiteral("-"));
            d.m.AddItem(QStringLiteral("x"));
            // ErrorOf catches each failure separately, so all four calls run and the row as a
            // whole still expects error 0.
            for (const auto& f : std::initializer_list<std::function<void()>>{
                     [&] { d.m.SetItem(0, QStringLiteral("y")); }, [&] { d.m.ShowMenu(); }, [&] { d.m.HideMenu(); },
                     [&] { d.m.ShowMenu(0, 0); }})
                QCOMPARE(ErrorOf(f), int(picpopup::ErrObjectUnloaded));
            d.m.ShowOn(d.oldHandle, 0);
            d.m.DestroyMenu();
        }
    }) << 0 << 7 << 3 << 2445;
}

void TestAfterDestroy::useAfterDestroy()
{
    REL_RUN_ROW_IN_CHILD();
    QFETCH(Use, use);
    QFETCH(int, error);
    QFETCH(int, nbItem);
    QFETCH(int, nbSeparator);
    QFETCH(int, nextTop);

    Destroyed d;
    QVERIFY(Prepare(d, QStringLiteral("active")));
    // Snapshots are taken after Prepare, so the comparisons below show only what the use itself
    // changed.
    const int32_t maxWidth = PicPopupPrivate::Inspect(d.m).MaxWidth;
    const int32_t lastMenu = d.m.LastMenu;
    StderrCapture err;
    QCOMPARE(ErrorOf([&] { use(d); }), error);
    // A failing QCOMPARE or QVERIFY inside a use returns from the lambda only, so the test has to
    // ask whether one failed and stop here.
    if (QTest::currentTestFailed())
        return;
    // Pending events and deferred deletions are delivered while stderr is still captured, so a
    // handler failing during them is counted too.
    rel::Settle();
    QCOMPARE(FailureLines(err.Take()).size(), 0);

    QVERIFY(PicPopupPrivate::LoadedControls(d.m) == nullptr);
    QVERIFY(!PicPopupPrivate::get(d.m).IsLoaded());
    QVERIFY(d.events.log.isEmpty());
    const auto s = PicPopupPrivate::Inspect(d.m);
    QCOMPARE(s.NbItem, nbItem);
    QCOMPARE(s.NbSeparator, nbSeparator);
    QCOMPARE(s.NextTop, nextTop);
    QCOMPARE(s.MaxWidth, maxWidth);
    if (d.m.LastMenu != 99999)
        QCOMPARE(d.m.LastMenu, lastMenu);  // AddItem cannot read UBound without the window
    QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0);
    QCOMPARE(VisibleTopLevels(), 0);
}

// The generated main also parses the function:tag argument with which RunRowInChild starts this
// same program.
QTEST_MAIN(TestAfterDestroy)
#include "test_after_destroy.moc"
