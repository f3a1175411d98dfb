// Which window a popup is placed by on Wayland (its transient parent): the shown window the last
// press or key went to, else the focused one, else the first shown one, else none. The choice is
// the same on every platform, so it is tested offscreen.
#include <picpopup/forms/WaylandPopup.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>

using namespace picpopup;

class TestWaylandOwner : public QObject {
    Q_OBJECT

private:
    // A plain top-level window, shown and exposed.
    static std::unique_ptr<QWidget> Shown(const char* name)
    {
        auto w = std::make_unique<QWidget>();
        w->setWindowTitle(QString::fromLatin1(name));
        w->resize(120, 80);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            qFatal("%s was not exposed", name);
        return w;
    }

    static QWindow* OwnerOf(QWidget& popup)
    {
        popup.winId();
        return popup.windowHandle()->transientParent();
    }

private slots:
    void initTestCase() { forms::FollowWaylandInput(); }

    void ownerIsTheWindowOfTheLastInput_data()
    {
        QTest::addColumn<QString>("input");  // what goes to the second window
        QTest::newRow("press") << QStringLiteral("press");
        QTest::newRow("key") << QStringLiteral("key");
    }

    void ownerIsTheWindowOfTheLastInput()
    {
        QFETCH(QString, input);
        auto first = Shown("first");
        auto second = Shown("second");
        // The focus is the first window's; the input goes to the second.
        first->activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), first->windowHandle());
        if (input == QLatin1String("press"))
            QTest::mousePress(second->windowHandle(), Qt::RightButton, {}, QPoint(10, 10));
        else
            QTest::keyPress(second->windowHandle(), Qt::Key_Menu);

        QWidget popup(nullptr, forms::WaylandPopupFlags());
        QVERIFY(forms::PrepareWaylandPopup(popup));
        QCOMPARE(OwnerOf(popup), second->windowHandle());

        // Once that window is hidden, the focused one owns the next show.
        second->hide();
        QVERIFY(forms::PrepareWaylandPopup(popup));
        QCOMPARE(OwnerOf(popup), first->windowHandle());
    }

    void withoutAShownWindowThereIsNoOwner()
    {
        QWidget popup(nullptr, forms::WaylandPopupFlags());
        {
            auto only = Shown("only");
            QTest::mousePress(only->windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
            QVERIFY(forms::PrepareWaylandPopup(popup));
            QCOMPARE(OwnerOf(popup), only->windowHandle());
        }
        // The window that had the input is gone, and no other is shown.
        QVERIFY(!forms::PrepareWaylandPopup(popup));
        QCOMPARE(OwnerOf(popup), nullptr);
    }

    void aShownPopupKeepsItsOwner()
    {
        auto first = Shown("first");
        auto second = Shown("second");
        QTest::mousePress(first->windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
        QWidget popup(nullptr, forms::WaylandPopupFlags());
        QVERIFY(forms::PrepareWaylandPopup(popup));
        popup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        // Input to another window while the popup is up does not re-parent it: it stays where
        // it was placed.
        QTest::mousePress(second->windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(forms::PrepareWaylandPopup(popup));
        QCOMPARE(OwnerOf(popup), first->windowHandle());
        popup.hide();
    }
};

QTEST_MAIN(TestWaylandOwner)
#include "test_wayland_owner.moc"
