// The demo's event log has no limit of its own: at 100,000 lines it still adds, selects and
// scrolls to each new line (the benchmark shows that each line costs the same at any length).
#include "Form1.h"

#include "forms/Application_p.h"
#include "forms/FormWindow_p.h"
#include "popup_menu/PicPopup_p.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QtTest>

class TestLongLog : public QObject {
    Q_OBJECT
private slots:
    void hundredThousandLines();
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

QTEST_MAIN(TestLongLog)
#include "test_long_log.moc"
