// The menu's window as a popup: band changes on the live native window, a press and click that
// survive ShowOn inside any of their events, and the layer's own focus loss.
#include "MenuFixture.h"
#include "MenuWindow.h"
#include "PlainForm.h"
#include "forms/FormWindow_p.h"
#include "forms/PopupFocus_p.h"
#include "popup_menu/PicPopup_p.h"

#include <picpopup/forms/Application.h>
#include <picpopup/forms/NativeWindow.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <QtTest>

using namespace picpopup;

using fixture::AddSampleRows;
using fixture::Recorder;
using sample::CaptionOf;

class TestPopupWindow : public QObject {
    Q_OBJECT
private slots:
    void clickSurvivesShowOnInsideEvents_data();
    void clickSurvivesShowOnInsideEvents();
    void managedWindowChangesBandInPlace();
    void layersFocusLossHidesQuietly();
};

// A receiver calls ShowOn inside one event of a left click on row 1, on the menu's own window or
// on another (managed) window, to either band. The rest of the click still arrives, and every
// window keeps its native window.
void TestPopupWindow::clickSurvivesShowOnInsideEvents_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("topMost");
    QTest::addColumn<bool>("onOther");
    for (const char* event : {"MouseMove", "MouseDown", "MouseUp", "Click"}) {
        for (int topMost : {0, 1}) {
            for (bool other : {false, true}) {
                QTest::addRow("%s, TopMost %d, %s", event, topMost, other ? "other window" : "own window")
                    << QString::fromLatin1(event) << topMost << other;
            }
        }
    }
}

void TestPopupWindow::clickSurvivesShowOnInsideEvents()
{
    QFETCH(QString, event);
    QFETCH(int, topMost);
    QFETCH(bool, onOther);
    PicPopup m;
    AddSampleRows(m);
    sample::PlainForm other;
    other.Show();
    Recorder r;
    m.BindEvents(&r);
    m.ShowMenu(9000, 9000);  // clear of the other window
    QWidget* menu = sample::MenuTopLevel(m);
    const QWindow* menuNative = menu->windowHandle();
    const int32_t menuHandle = m.hWnd();
    const int32_t otherHandle = other.hWnd();
    const int32_t target = onOther ? otherHandle : menuHandle;
    r.inside = [&](const QString& e, int32_t) {
        if (e == event)
            m.ShowOn(target, static_cast<int16_t>(topMost));
    };
    QWidget* client = sample::MenuClient(m);
    // From the frame onto the row: Qt drops a move to where the pointer already is.
    QTest::mouseMove(client, QPoint(-2, 30));
    QTest::mouseMove(client, CaptionOf(1));
    QTest::mousePress(client, Qt::LeftButton, {}, CaptionOf(1));
    QTest::mouseRelease(client, Qt::LeftButton, {}, CaptionOf(1));

    QCOMPARE(r.log, (QStringList{"MouseMove 1 tag=", "MouseDown 1 tag= button=1 shift=0",
                                 "MouseUp 1 tag= button=1 shift=0", "Click 1 tag="}));
    // A ShowOn of the menu's own window inside Click shows it again; otherwise the click hid it.
    QCOMPARE(PicPopupPrivate::get(m).Visible(), event == QLatin1String("Click") && !onOther);
    QCOMPARE(m.hWnd(), menuHandle);
    QCOMPARE(static_cast<int32_t>(menu->winId()), menuHandle);
    QCOMPARE(menu->windowHandle(), menuNative);
    QCOMPARE(other.hWnd(), otherHandle);
    QCOMPARE(static_cast<int32_t>(forms::Application::FromHandle(otherHandle)->winId()), otherHandle);
    m.DestroyMenu();
}

// For a managed window the band is its window manager state: asked on the live window.
void TestPopupWindow::managedWindowChangesBandInPlace()
{
    sample::PlainForm form;
    form.Show();
    const int32_t handle = form.hWnd();
    forms::FormWindow* w = forms::Application::FromHandle(handle);
    QVERIFY(w);
    const QWindow* native = w->windowHandle();
    for (int16_t topMost : {1, 0, -1}) {
        PicPopup m;
        m.ShowOn(handle, topMost);
        QCOMPARE(bool(w->windowFlags() & Qt::WindowStaysOnTopHint), topMost != 0);
        QCOMPARE(bool(w->windowHandle()->flags() & Qt::WindowStaysOnTopHint), topMost != 0);
        QCOMPARE(w->windowHandle(), native);
        QCOMPARE(static_cast<int32_t>(w->winId()), handle);
        QVERIFY(w->isVisible());
        m.DestroyMenu();
    }
}

// The layer reports a focused popup's loss of the focus that the window system does not (a
// press outside it, a key of the window manager) through the control that has the focus: Text1
// loses it, and the menu hides without Closed. A menu that does not hold the focus is left alone.
void TestPopupWindow::layersFocusLossHidesQuietly()
{
    PicPopup m;
    AddSampleRows(m);
    Recorder r;
    m.BindEvents(&r);
    m.ShowMenu(600, 600);
    auto* w = static_cast<forms::FormWindow*>(sample::MenuTopLevel(m));
    w->Popup()->LoseFocus();
    QVERIFY(PicPopupPrivate::get(m).Visible());
    QTest::mouseMove(sample::MenuClient(m), QPoint(-2, 30));
    QTest::mouseMove(sample::MenuClient(m), CaptionOf(2));
    QTRY_VERIFY(w->isActiveWindow());
    r.log.clear();
    w->Popup()->LoseFocus();
    QVERIFY(!PicPopupPrivate::get(m).Visible());
    QVERIFY2(r.log.isEmpty(), qPrintable(r.log.join(", ")));
    QCOMPARE(m.LastMenu, 2);  // a quiet hide keeps the highlight
    m.DestroyMenu();
}

QTEST_MAIN(TestPopupWindow)
#include "test_popup_window.moc"
