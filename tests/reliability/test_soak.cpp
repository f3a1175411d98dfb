// Soak: the sample menu shown, hovered, clicked and closed many times over. Memory must level
// off after a warm-up and every cycle must still raise its events.
#include "ReliabilityFixture.h"
#include "popup_menu/PicPopup_p.h"

#include <QtTest>

#include <cstdio>
#include <unistd.h>

using namespace picpopup;

#if defined(__SANITIZE_ADDRESS__)
#define REL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define REL_ASAN 1
#endif
#endif

namespace {

long ResidentBytes()
{
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// Counts instead of logging: a growing log would be the leak this test looks for.
struct Counter : PicPopupEvents {
    long clicks = 0, closed = 0, moves = 0, downs = 0, ups = 0;
    int32_t lastClick = -1;
    QString lastClickTag;
    void Click(int32_t index, QString& Tag) override
    {
        ++clicks;
        lastClick = index;
        lastClickTag = Tag;
    }
    void Closed() override { ++closed; }
    void MouseDown(int32_t, QString&, int16_t&, int16_t&) override { ++downs; }
    void MouseUp(int32_t, QString&, int16_t&, int16_t&) override { ++ups; }
    void MouseMove(int32_t, QString&) override { ++moves; }
};

long CyclesWanted()
{
    bool ok = false;
    const long n = qEnvironmentVariable("PICPOPUP_SOAK_CYCLES").toLong(&ok);
    return ok && n > 0 ? n : 2000;
}

}  // namespace

class TestSoak : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { rel::QuietPlatformWarnings(); }
    void showHoverClickShowHide();
};

void TestSoak::showHoverClickShowHide()
{
    const long cycles = CyclesWanted();
    const long warmUp = std::max(1L, cycles / 10);
    PicPopup m;
    rel::AddSampleRows(m);
    Counter events;
    m.BindEvents(&events);

    m.ShowMenu(1500, 1500);
    QPointer<QWidget> client = rel::MenuClient(m);
    QVERIFY(client);
    QWidget* top = client->window();
    QVector<QPoint> rows;
    for (int i = 0; i <= 4; ++i)
        rows << rel::CaptionPoint(m, i);
    m.HideMenu();

    long before = 0;
    QElapsedTimer clock;
    clock.start();
    for (long cycle = 0; cycle < cycles; ++cycle) {
        if (cycle == warmUp)
            before = ResidentBytes();
        const long clicksBefore = events.clicks;
        m.ShowMenu(1500, 1500);
        QVERIFY(QTest::qWaitForWindowExposed(top));
        for (const QPoint& p : rows)
            QTest::mouseMove(client, p);
        QCOMPARE(m.LastMenu, 4);
        const int row = int(cycle % 5);
        QTest::mouseClick(client, Qt::LeftButton, {}, rows[row]);
        QVERIFY(!PicPopupPrivate::get(m).Visible());
        QCOMPARE(events.clicks, clicksBefore + 1);
        QCOMPARE(events.lastClick, row);
        m.ShowMenu(1500, 1500);
        QVERIFY(PicPopupPrivate::get(m).Visible());
        m.HideMenu();
        QVERIFY(!PicPopupPrivate::get(m).Visible());
    }
    const long after = ResidentBytes();

    // Every cycle: 5 hovers, one press, release and click, one close by HideMenu (the click
    // hides without Closed). The first cycle's first hover enters row 0 from row 4.
    QCOMPARE(events.moves, 5 * cycles);
    QCOMPARE(events.downs, cycles);
    QCOMPARE(events.ups, cycles);
    QCOMPARE(events.clicks, cycles);
    QCOMPARE(events.closed, cycles + 1);
    QCOMPARE(PicPopupPrivate::Inspect(m).NbItem, 5);

    const long growth = after - before;
    std::printf("soak: %ld cycles in %.1f s, RSS %ld KiB after warm-up (%ld cycles), %ld KiB at the end, "
                "growth %ld KiB\n",
                cycles, clock.elapsed() / 1000.0, before / 1024, warmUp, after / 1024, growth / 1024);
    std::fflush(stdout);
#ifdef REL_ASAN
    // ASan's quarantine holds freed memory on purpose; LeakSanitizer judges leaks in that build.
    std::printf("soak: RSS growth not judged under AddressSanitizer\n");
#else
    QVERIFY2(growth < 1024 * 1024, qPrintable(QStringLiteral("RSS grew by %1 KiB").arg(growth / 1024)));
#endif
}

QTEST_MAIN(TestSoak)
#include "test_soak.moc"
