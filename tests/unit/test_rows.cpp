/*
 * Checks that a menu counts one item after one AddItem, without being shown.
 */
#include "PicPopup.h"

#include <QtTest>

class TestRows : public QObject {
    Q_OBJECT
private slots:
    void placeholder()
    {
        PicPopup m;
        m.AddItem("New");
        QCOMPARE(m.Inspect().NbItem, 1);
    }
};

QTEST_MAIN(TestRows)
#include "test_rows.moc"
