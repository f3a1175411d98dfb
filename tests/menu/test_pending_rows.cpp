// Rows added before the menu's window exists wait for the next idle moment. Whatever the owner
// does in between, the menu must end exactly as if each AddItem had loaded the window and added
// its row at once, and LastMenu must read at every step as it would then.
#include "MenuFixture.h"
#include "popup_menu/PicPopup_p.h"

#include <QtTest>

#include <functional>
#include <memory>

using namespace picpopup;

using fixture::Icon;

namespace {

const picpopup::Picture& RowIcon()
{
    static const picpopup::Picture icon = Icon('a');
    return icon;
}

// Everything AddItem leaves in the menu: the owner's variables, the counters, and every row's,
// icon's and separator's texts, pictures and places.
QStringList Snapshot(PicPopup& m)
{
    const auto counters = PicPopupPrivate::Inspect(m);
    QStringList s{QStringLiteral("LastMenu %1 spaces %2").arg(m.LastMenu).arg(m.NbSpaceAfterCaption),
                  QStringLiteral("MaxWidth %1 NextTop %2 NbItem %3 NbSeparator %4")
                      .arg(counters.MaxWidth)
                      .arg(counters.NextTop)
                      .arg(counters.NbItem)
                      .arg(counters.NbSeparator)};
    auto rect = [](const QRect& r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); };
    PicPopupPrivate::Controls* c = PicPopupPrivate::LoadedControls(m);
    if (!c)
        return s << QStringLiteral("not loaded");
    for (int32_t i = 0; i <= c->LBLmenu.UBound(); ++i) {
        if (!c->LBLmenu.Exists(i))
            continue;
        s << QStringLiteral("row %1 '%2' tag=%3 %4 visible=%5 strip %6 icon %7 %8")
                 .arg(i)
                 .arg(c->LBLmenu(i).Caption(), c->LBLmenu(i).Tag(), rect(c->LBLmenu(i).PixelRect()))
                 .arg(c->LBLmenu(i).Visible())
                 .arg(rect(c->LBLtop(i).PixelRect()), rect(c->IMenu(i).PixelRect()))
                 .arg(c->IMenu(i).GetPicture() == RowIcon() ? "row icon" : c->IMenu(i).GetPicture() ? "other" : "none");
    }
    for (int32_t i = 0; i <= c->LineUP.UBound(); ++i)
        if (c->LineUP.Exists(i))
            s << QStringLiteral("separator %1 y=%2 visible=%3").arg(i).arg(c->LineUP(i).Y1()).arg(c->LineUP(i).Visible());
    return s;
}

// One step of an owner's script: "a".."z" a row with an icon, "-" a separator, "L=n" sets
// LastMenu, "S=n" NbSpaceAfterCaption, "D" DestroyMenu.
void Step(PicPopup& m, const QString& step, bool now)
{
    if (step.startsWith(QLatin1String("L=")))
        m.LastMenu = step.mid(2).toInt();
    else if (step.startsWith(QLatin1String("S=")))
        m.NbSpaceAfterCaption = step.mid(2).toInt();
    else if (step == QLatin1String("D"))
        m.DestroyMenu();
    else if (now)  // the window loaded and the row added at once, as before rows could wait
        PicPopupPrivate::get(m).AddItem(step, step == QLatin1String("-") ? nullptr : RowIcon(), step);
    else
        m.AddItem(step, step == QLatin1String("-") ? nullptr : RowIcon(), step);
}

// A program's window that says when it paints.
class PaintProbe : public QWidget {
public:
    std::function<void()> onPaint;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (onPaint)
            onPaint();
    }
};

}  // namespace

class TestPendingRows : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }
    void sameMenuAsAddedAtOnce_data();
    void sameMenuAsAddedAtOnce();
    void everyMethodAddsThemFirst_data();
    void everyMethodAddsThemFirst();
    void idleAddsThem();
    void destroyedBeforeIdle();
    void firstLoadWaitsForNewWindowsPaint_data();
    void firstLoadWaitsForNewWindowsPaint();
};

void TestPendingRows::sameMenuAsAddedAtOnce_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addRow("six rows") << QStringList{"a", "b", "c", "d", "e", "f"};
    QTest::addRow("rows and separators") << QStringList{"-", "a", "-", "b", "-", "c"};
    QTest::addRow("LastMenu set between rows") << QStringList{"a", "b", "L=7", "c", "L=1", "d"};
    QTest::addRow("LastMenu set after the last row") << QStringList{"a", "b", "c", "L=1"};
    QTest::addRow("LastMenu set to what the rows give") << QStringList{"a", "b", "L=1", "c"};
    QTest::addRow("spaces changed between rows") << QStringList{"a", "S=0", "b", "S=12", "c", "S=3"};
    QTest::addRow("bad spaces for one row") << QStringList{"a", "S=-4", "b", "S=5", "c"};
    QTest::addRow("rows again after DestroyMenu") << QStringList{"a", "b", "D", "c", "-", "d"};
}

void TestPendingRows::sameMenuAsAddedAtOnce()
{
    QFETCH(QStringList, script);
    PicPopup later;
    PicPopup now;
    for (const QString& step : script) {
        Step(later, step, false);
        Step(now, step, true);
        // Read without adding anything: a variable is only read.
        QCOMPARE(later.LastMenu, now.LastMenu);
        QCOMPARE(later.NbSpaceAfterCaption, now.NbSpaceAfterCaption);
    }
    // A destroyed menu stays destroyed (its rows only move its counters): nothing waits there.
    QCOMPARE(PicPopupPrivate::HasPendingRows(later), !script.contains(QStringLiteral("D")));
    QCOMPARE(Snapshot(later), Snapshot(now));
    QVERIFY(!PicPopupPrivate::HasPendingRows(later));
}

void TestPendingRows::everyMethodAddsThemFirst_data()
{
    QTest::addColumn<std::function<void(PicPopup&)>>("call");
    using Call = std::function<void(PicPopup&)>;
    QTest::addRow("AddItem, once loaded") << Call([](PicPopup& m) {
        PicPopupPrivate::get(m);  // loads it, as a row added at once would have
        m.AddItem(QStringLiteral("z"));
    });
    QTest::addRow("SetItem") << Call([](PicPopup& m) { m.SetItem(1, QStringLiteral("B")); });
    QTest::addRow("SetItem with a QIcon") << Call([](PicPopup& m) { m.SetItem(1, QStringLiteral("B"), QIcon()); });
    QTest::addRow("ShowMenu") << Call([](PicPopup& m) { m.ShowMenu(3000, 1500); });
    QTest::addRow("ShowMenu at a point") << Call([](PicPopup& m) { m.ShowMenu(QPoint(200, 100)); });
    QTest::addRow("HideMenu") << Call([](PicPopup& m) { m.HideMenu(); });
    QTest::addRow("hWnd") << Call([](PicPopup& m) { QVERIFY(m.hWnd() != 0); });
    QTest::addRow("ShowOn") << Call([](PicPopup& m) { m.ShowOn(0, 0); });
    QTest::addRow("DestroyMenu") << Call([](PicPopup& m) { m.DestroyMenu(); });
}

// The window is not made in AddItem; any other method makes it and adds the rows first, in the
// order they were given, before doing its own work.
void TestPendingRows::everyMethodAddsThemFirst()
{
    QFETCH(std::function<void(PicPopup&)>, call);
    PicPopup later;
    PicPopup now;
    for (PicPopup* m : {&later, &now}) {
        for (const char* step : {"a", "-", "b", "c"})
            Step(*m, QString::fromLatin1(step), m == &now);
    }
    QVERIFY(PicPopupPrivate::HasPendingRows(later));
    QCOMPARE(QApplication::topLevelWidgets().size(), 1);  // `now`'s window only
    QVERIFY(!later.isVisible());                          // asks nothing of the window
    QVERIFY(PicPopupPrivate::HasPendingRows(later));
    call(later);
    QVERIFY(!PicPopupPrivate::HasPendingRows(later));
    call(now);
    QCOMPARE(later.isVisible(), now.isVisible());
    QCOMPARE(Snapshot(later), Snapshot(now));
    later.DestroyMenu();
    now.DestroyMenu();
}

void TestPendingRows::idleAddsThem()
{
    PicPopup m;
    m.AddItem(QStringLiteral("a"), RowIcon());
    m.AddItem(QStringLiteral("b"), RowIcon());
    QVERIFY(PicPopupPrivate::HasPendingRows(m));
    QTRY_VERIFY(!PicPopupPrivate::HasPendingRows(m));
    QCOMPARE(QApplication::topLevelWidgets().size(), 1);
    QCOMPARE(PicPopupPrivate::Inspect(m).NbItem, 2);
    m.DestroyMenu();
}

// A menu destroyed with rows still waiting leaves nothing behind, and its idle call finds
// nothing to do.
void TestPendingRows::destroyedBeforeIdle()
{
    {
        PicPopup m;
        m.AddItem(QStringLiteral("a"), RowIcon());
    }
    PicPopup other;
    other.AddItem(QStringLiteral("b"));
    QTRY_VERIFY(!PicPopupPrivate::HasPendingRows(other));
    QCOMPARE(QApplication::topLevelWidgets().size(), 1);
    other.DestroyMenu();
}

// The program shows its window after building the menu; the window's expose comes later. The
// menu's first load waits until that window has painted, and whatever happens in between, the
// rows arrive exactly once and nothing is left behind.
void TestPendingRows::firstLoadWaitsForNewWindowsPaint_data()
{
    QTest::addColumn<QString>("meanwhile");
    for (const char* m : {"nothing", "menu destroyed", "ShowMenu", "window hidden", "window deleted"})
        QTest::newRow(m) << QString::fromLatin1(m);
}

void TestPendingRows::firstLoadWaitsForNewWindowsPaint()
{
    QFETCH(QString, meanwhile);
    auto m = std::make_unique<PicPopup>();
    m->AddItem(QStringLiteral("a"), RowIcon());
    m->AddItem(QStringLiteral("b"), RowIcon());
    auto host = std::make_unique<PaintProbe>();
    int paints = 0;
    bool waitingAtPaint = false;
    host->onPaint = [&] {
        if (paints++ == 0 && m)
            waitingAtPaint = PicPopupPrivate::HasPendingRows(*m);
    };
    host->setGeometry(20, 20, 200, 100);
    host->show();
    // The menu's idle call runs; the window's expose is not in yet.
    QCoreApplication::sendPostedEvents();
    QVERIFY(!host->windowHandle()->isExposed());
    QVERIFY(PicPopupPrivate::HasPendingRows(*m));
    if (meanwhile == QLatin1String("menu destroyed")) {
        m.reset();
    } else if (meanwhile == QLatin1String("ShowMenu")) {
        m->ShowMenu(QPoint(40, 40));
        QVERIFY(!PicPopupPrivate::HasPendingRows(*m));
        QVERIFY(m->hWnd() != 0);
    } else if (meanwhile == QLatin1String("window hidden")) {
        host->hide();
    } else if (meanwhile == QLatin1String("window deleted")) {
        host.reset();
    }
    if (meanwhile == QLatin1String("nothing")) {
        QTRY_VERIFY(paints > 0);
        QVERIFY2(waitingAtPaint, "the menu loaded before the window it waited for had painted");
    }
    if (m) {
        QTRY_VERIFY(!PicPopupPrivate::HasPendingRows(*m));
        QCOMPARE(PicPopupPrivate::Inspect(*m).NbItem, 2);
        m->DestroyMenu();
    }
    host.reset();
    QCoreApplication::processEvents();
}

QTEST_MAIN(TestPendingRows)
#include "test_pending_rows.moc"
