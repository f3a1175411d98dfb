// The demo's event log has no limit of its own: at 100,000 lines it still adds, selects and
// scrolls to each new line, and each new line costs what it costs in an empty log.
#include "CallCounter.h"
#include "Form1.h"
#include "forms/FormWindow_p.h"
#include "popup_menu/PicPopup_p.h"

#include <picpopup/forms/Application.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QtTest>

using namespace picpopup;

class TestLongLog : public QObject {
    Q_OBJECT
private slots:
    void hundredThousandLines();
    void rowsVisitedPerLineStayFlat();
};

void TestLongLog::hundredThousandLines()
{
    Form1 form;
    form.Show();
    Form1::Controls* c = forms::LoadedControls(form);
    QVERIFY(c);
    auto* view = forms::Application::FromHandle(form.hWnd())->findChild<QAbstractItemView*>();
    QVERIFY(view);
    for (int i = 0; i < 100000; ++i)
        c->LST.AddItem(QStringLiteral("MouseMove on %1").arg(i % 5));
    for (int i = 0; i < 3; ++i) {
        c->LST.AddItem(QStringLiteral("Click on %1").arg(i));
        c->LST.setListIndex(c->LST.NewIndex());
        QCoreApplication::processEvents();
    }
    QCOMPARE(c->LST.ListCount(), 100003);
    QCOMPARE(c->LST.NewIndex(), 100002);
    QCOMPARE(c->LST.ListIndex(), 100002);
    QCOMPARE(c->LST.List(100002), QStringLiteral("Click on 2"));
    QCOMPARE(c->LST.List(99999), QStringLiteral("MouseMove on 4"));
    // The new line is scrolled into view.
    QVERIFY(view->viewport()->rect().contains(view->visualRect(view->model()->index(100002, 0))));
    form.Unload();
}

// A view that lays out every row again after each insertion asks its model for an index of every
// row: the model indexes made for one new line are the work that line costs. They are counted
// by the processor, so the figure is the same on any machine at any load.
void TestLongLog::rowsVisitedPerLineStayFlat()
{
    test_counting::CallCounter hasIndex("_ZNK18QAbstractItemModel8hasIndexEiiRK11QModelIndex");
    if (!hasIndex.IsAvailable())
        QSKIP(hasIndex.Why());
    Form1 form;
    form.Show();
    Form1::Controls* c = forms::LoadedControls(form);
    QVERIFY(c);
    QCoreApplication::processEvents();
    // What the demo does for each event it logs.
    const auto logOneLine = [&] {
        c->LST.AddItem(QStringLiteral("Click on 1"));
        c->LST.setListIndex(c->LST.NewIndex());
        QCoreApplication::processEvents();
    };
    constexpr int kLines = 8;
    QList<long long> perLine;
    for (const int length : {0, 10000, 100000}) {
        while (c->LST.ListCount() < length)
            c->LST.AddItem(QStringLiteral("MouseMove on %1").arg(c->LST.ListCount() % 5));
        QCoreApplication::processEvents();
        const long long calls = hasIndex.Count([&] {
            for (int i = 0; i < kLines; ++i)
                logOneLine();
        });
        QVERIFY(calls >= 0);
        perLine << calls / kLines;
    }
    qInfo("model indexes per new line at 0, 10,000 and 100,000 lines: %lld, %lld, %lld", perLine[0], perLine[1],
          perLine[2]);
    // A few rows more may come into view or be repainted; a pass over the log is thousands.
    for (const long long n : perLine)
        QVERIFY2(n <= 2 * perLine[0] + 64, qPrintable(QStringLiteral("%1 indexes per line, against %2 in an empty log")
                                                           .arg(n)
                                                           .arg(perLine[0])));
    form.Unload();
}

QTEST_MAIN(TestLongLog)
#include "test_long_log.moc"
