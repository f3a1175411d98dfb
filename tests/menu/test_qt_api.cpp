// The Qt-flavoured side of the menu: icons as QIcon/QPixmap, positions as QPoint, events as
// signals, and the platform choice for Wayland.
#include "MenuFixture.h"
#include "MenuWindow.h"
#include "popup_menu/PicPopupPlacement_p.h"
#include "popup_menu/PicPopup_p.h"

#include <picpopup/PicPopupSignals.h>
#include <picpopup/forms/Platform.h>
#include <picpopup/forms/Screen.h>

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QtTest>

using namespace picpopup;

using fixture::AddSampleRows;
using sample::CaptionOf;

namespace {

// Drives a real menu through its Qt-facing calls and compares what its controls and signals say. A
// typical test fills a PicPopup, binds a PicPopupSignals adapter, shows the menu, sends synthetic
// mouse or key input to its client widget and reads the state back through PicPopupPrivate; a
// _data function feeds the test of the same name. Filled supplies the pictures of the icon tests.
// Two tests touch state that outlives them: the single Wayland report, where the order of the
// calls counts, and the environment variables, which are put back.
QPixmap Filled(int w, int h, qreal dpr = 1.0)
{
    QPixmap p(w, h);
    p.setDevicePixelRatio(dpr);
    p.fill(Qt::red);
    return p;
}

// Rows of the sample menu: band of 19 px, the caption 10 px below its top.
}  // namespace

class TestQtApi : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and each data row. It waits instead of checking
    // once, because a window whose deletion is deferred goes only when the event loop runs; a
    // window left behind fails the test that made it.
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }
    void iconOverloadsFillTheCell_data();
    void iconOverloadsFillTheCell();
    void setItemWithQtIconsChangesTheRow();
    void showMenuAtAGlobalPoint_data();
    void showMenuAtAGlobalPoint();
    void signalsArriveInsideTheEvent();
    void slotMayUnbindAndDeleteTheAdapter();
    void slotMayDestroyTheMenu();
    void hiddenOnEveryHide_data();
    void hiddenOnEveryHide();
    void waylandIsReportedOnce();
    void preferXWaylandChoosesXcbOnlyWhenItCan_data();
    void preferXWaylandChoosesXcbOnlyWhenItCan();
};

// Selects the AddItem overload. The data rows carry a QPixmap in both cases, and the test wraps it
// in a QIcon for Icon; the metatype declaration lets the enum be a data column.
enum class Kind { Icon, Pixmap };
Q_DECLARE_METATYPE(Kind)

void TestQtApi::iconOverloadsFillTheCell_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QPixmap>("source");
    QTest::addColumn<bool>("hasIcon");
    QTest::addColumn<QSize>("devicePixels");  // of the stored picture (an icon: at 1x)

    QTest::newRow("pixmap 16") << Kind::Pixmap << Filled(16, 16) << true << QSize(16, 16);
    QTest::newRow("pixmap 32 keeps its pixels") << Kind::Pixmap << Filled(32, 32) << true << QSize(32, 32);
    // 32 device pixels at a ratio of 2 are 16 logical ones, yet the stored pixmap still has its 32
    // x 32 pixels.
    QTest::newRow("pixmap 32 at 2x") << Kind::Pixmap << Filled(32, 32, 2.0) << true << QSize(32, 32);
    // For a picture that is not square the test holds only the longer side to 16, so the height in
    // the row is not pinned here.
    QTest::newRow("pixmap 48x24") << Kind::Pixmap << Filled(48, 24) << true << QSize(48, 24);
    QTest::newRow("null pixmap") << Kind::Pixmap << QPixmap() << false << QSize();
    QTest::newRow("icon") << Kind::Icon << Filled(64, 64) << true << QSize(16, 16);
    QTest::newRow("null icon") << Kind::Icon << QPixmap() << false << QSize();
}

// Every Qt icon lands in the 16 x 16 cell of an icon row (caption at 300 twips); a null one makes
// a row without icon, as a null Picture does.
void TestQtApi::iconOverloadsFillTheCell()
{
    QFETCH(Kind, kind);
    QFETCH(QPixmap, source);
    QFETCH(bool, hasIcon);
    QFETCH(QSize, devicePixels);

    PicPopup m;
    if (kind == Kind::Icon)
        m.AddItem(QStringLiteral("Row"), source.isNull() ? QIcon() : QIcon(source), QStringLiteral("k"));
    else
        m.AddItem(QStringLiteral("Row"), source, QStringLiteral("k"));
    auto* c = PicPopupPrivate::LoadedControls(m);
    QVERIFY(c);
    QCOMPARE(c->LBLmenu(0).Tag(), QStringLiteral("k"));
    const picpopup::Picture& pic = c->IMenu(0).GetPicture();
    QCOMPARE(bool(pic), hasIcon);
    // 300 twips are 20 px at 15 twips per pixel, which leaves room for the 16 px cell; without an
    // icon the caption starts at the edge.
    QCOMPARE(c->LBLmenu(0).Left(), hasIcon ? 300.0f : 0.0f);
    if (!hasIcon)
        return;
    // SizePixels is the size in the row, Pixmap() what is stored: the 32 x 32 source at 1x must
    // give 16 here and still hold 32 x 32 pixels below.
    const QSize side = pic->SizePixels();
    QCOMPARE(std::max(side.width(), side.height()), 16);
    // A QIcon is rendered for the screen: twice the pixels at 2x (the test runs at 1x and 2x).
    const qreal dpr = kind == Kind::Icon ? qApp->devicePixelRatio() : 1.0;
    // For the icon row at 2x this is 16 x 16 times 2, so 32 x 32. For a pixmap the factor is 1,
    // whatever the screen.
    QCOMPARE(pic->Pixmap().size(), devicePixels * dpr);
}

void TestQtApi::setItemWithQtIconsChangesTheRow()
{
    PicPopup m;
    m.AddItem(QStringLiteral("Plain"));
    auto* c = PicPopupPrivate::LoadedControls(m);
    // The pixmap overload turns a plain row into an icon row; the QIcon overload below turns it
    // back. The same control pointer serves throughout, since SetItem changes the row in place.
    m.SetItem(0, QStringLiteral("Now with icon"), Filled(16, 16));
    QVERIFY(c->IMenu(0).GetPicture());
    QCOMPARE(c->LBLmenu(0).Left(), 300.0f);
    m.SetItem(0, QStringLiteral("And without"), QIcon());
    QVERIFY(!c->IMenu(0).GetPicture());
    QCOMPARE(c->LBLmenu(0).Left(), 0.0f);
    // The menu has row 0 only. SetItem on a missing row throws and does not add one.
    QVERIFY_THROWS_EXCEPTION(picpopup::Error, m.SetItem(7, QStringLiteral("none"), QIcon(Filled(16, 16))));
}

void TestQtApi::showMenuAtAGlobalPoint_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::newRow("origin") << QPoint(0, 0);
    QTest::newRow("inside") << QPoint(200, 100);
    QTest::newRow("left of the screen") << QPoint(-1, 40);  // not the cursor: -1 px is -15 twips
}

// The point is a position in logical pixels, the same as ShowMenu(x * twips, y * twips).
void TestQtApi::showMenuAtAGlobalPoint()
{
    QFETCH(QPoint, pos);
    // The pointer is parked where no data row points, so a menu placed at the cursor instead of at
    // the given point would be noticed.
    QCursor::setPos(500, 400);
    PicPopup byPoint;
    PicPopup byTwips;
    AddSampleRows(byPoint);
    AddSampleRows(byTwips);
    byPoint.ShowMenu(pos);
    byTwips.ShowMenu(int32_t(pos.x() * forms::Screen::TwipsPerPixelX()),
                     int32_t(pos.y() * forms::Screen::TwipsPerPixelY()));
    QVERIFY(PicPopupPrivate::get(byPoint).Visible());
    QCOMPARE(PicPopupPrivate::get(byPoint).Left(), PicPopupPrivate::get(byTwips).Left());
    QCOMPARE(PicPopupPrivate::get(byPoint).Top(), PicPopupPrivate::get(byTwips).Top());
    // Comparing the two menus alone would pass if both were wrong in the same way, so the value
    // itself is checked too: x = 200 px must give 3000 twips.
    QCOMPARE(PicPopupPrivate::get(byPoint).Left(), pos.x() * forms::Screen::TwipsPerPixelX());
    QCOMPARE(PicPopupPrivate::get(byPoint).Top(), pos.y() * forms::Screen::TwipsPerPixelY());
}

// Direct connections run inside the event: the click's slot sees the menu already hidden.
void TestQtApi::signalsArriveInsideTheEvent()
{
    PicPopup m;
    AddSampleRows(m);
    PicPopupSignals events;
    m.BindEvents(&events);
    QSignalSpy clicked(&events, &PicPopupSignals::clicked);
    QSignalSpy moved(&events, &PicPopupSignals::mouseMoved);
    QSignalSpy downs(&events, &PicPopupSignals::mouseDown);
    QSignalSpy ups(&events, &PicPopupSignals::mouseUp);
    QSignalSpy closed(&events, &PicPopupSignals::closed);
    bool hiddenInSlot = false;
    // Visibility is sampled inside the slot. After mouseClick returns the menu is hidden in any
    // case, and the order of hiding and signalling could no longer be told.
    connect(&events, &PicPopupSignals::clicked, this, [&] { hiddenInSlot = !PicPopupPrivate::get(m).Visible(); });

    m.ShowMenu(3000, 1500);
    QWidget* client = sample::MenuClient(m);
    QVERIFY(client);
    QTest::mouseMove(client, CaptionOf(2));
    QTest::mouseClick(client, Qt::LeftButton, Qt::ShiftModifier, CaptionOf(2));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), 2);
    QCOMPARE(clicked.at(0).at(1).toString(), QString());
    QVERIFY(hiddenInSlot);
    // How many moves arrive is left open; what counts is that the last one names row 2.
    QVERIFY(moved.count() >= 1);
    QCOMPARE(moved.last().at(0).toInt(), 2);
    QCOMPARE(downs.count(), 1);
    // The arguments are row, tag, button and shift state, in that order.
    QCOMPARE(downs.at(0).at(2).toInt(), 1);  // left button
    QCOMPARE(downs.at(0).at(3).toInt(), 1);  // Shift
    QCOMPARE(ups.count(), 1);
    QCOMPARE(closed.count(), 0);

    // The click has already hidden the menu without closed(); HideMenu reports closed() even so.
    m.HideMenu();
    QCOMPARE(closed.count(), 1);
}

void TestQtApi::slotMayUnbindAndDeleteTheAdapter()
{
    PicPopup m;
    AddSampleRows(m);
    auto* events = new PicPopupSignals;
    m.BindEvents(events);
    int clicks = 0;
    connect(events, &PicPopupSignals::clicked, this, [&](int index, const QString& tag) {
        ++clicks;
        QCOMPARE(index, 4);
        QCOMPARE(tag, QStringLiteral("exit"));
        // Unbinding comes first, so that the menu keeps no pointer to the adapter about to be
        // deleted. The adapter is also the sender of the running signal: on the way back from this
        // slot neither its own code nor the menu's click handling may use it again.
        m.BindEvents(nullptr);
        delete events;
    });
    m.ShowMenu(3000, 1500);
    QWidget* client = sample::MenuClient(m);
    QVERIFY(client);
    QTest::mouseClick(client, Qt::LeftButton, {}, CaptionOf(4));
    QCOMPARE(clicks, 1);
    m.ShowMenu(3000, 1500);  // the menu carries on without a receiver
    m.HideMenu();
    QVERIFY(!PicPopupPrivate::get(m).Visible());
}

void TestQtApi::slotMayDestroyTheMenu()
{
    auto m = std::make_unique<PicPopup>();
    AddSampleRows(*m);
    PicPopupSignals events;
    m->BindEvents(&events);
    // The window is unloaded from within its own mouse event, while the PicPopup object itself
    // lives on. The client pointer is not used after the click for that reason.
    connect(&events, &PicPopupSignals::clicked, this, [&] { m->DestroyMenu(); });
    m->ShowMenu(3000, 1500);
    QWidget* client = sample::MenuClient(*m);
    QVERIFY(client);
    QTest::mouseClick(client, Qt::LeftButton, {}, CaptionOf(0));
    QVERIFY(PicPopupPrivate::get(*m).WasUnloaded());
    // DestroyMenu is final for this object: a later ShowMenu throws instead of loading the window
    // again.
    QVERIFY_THROWS_EXCEPTION(picpopup::Error, m->ShowMenu(0, 0));
}

void TestQtApi::hiddenOnEveryHide_data()
{
    // The words are steps run from left to right. "hidden" is no action: it keeps the test from
    // showing the menu first. "focus" must come before a step that needs the menu to be active.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("sent");  // hidden, clicked and closed, in the order they came

    QTest::newRow("row clicked") << "click" << "hidden clicked";
    QTest::newRow("HideMenu") << "HideMenu" << "hidden closed";
    QTest::newRow("HideMenu on the hidden menu") << "HideMenu hidden" << "closed";
    QTest::newRow("shown twice, HideMenu") << "show HideMenu" << "hidden closed";
    QTest::newRow("Escape") << "focus Escape" << "hidden closed";
    QTest::newRow("focus lost to another window") << "focus other" << "hidden";
    QTest::newRow("close request (Alt+F4)") << "focus close" << "hidden";
    QTest::newRow("DestroyMenu while shown") << "DestroyMenu" << "hidden";
    QTest::newRow("DestroyMenu while hidden") << "DestroyMenu hidden" << "";
}

// hidden() comes once for each way the shown menu goes, before clicked() or closed(), with the
// menu already hidden; never for a menu that was not shown.
void TestQtApi::hiddenOnEveryHide()
{
    QFETCH(QString, how);
    QFETCH(QString, sent);
    const QStringList steps = how.split(QLatin1Char(' '));

    auto m = std::make_unique<PicPopup>();
    AddSampleRows(*m);
    PicPopupSignals events;
    m->BindEvents(&events);
    QStringList seen;
    // Both start at values that fail the checks below, so a slot that never ran cannot pass for
    // one that saw the right state.
    bool shownInHidden = true;
    int lastMenuInHidden = -1;
    connect(&events, &PicPopupSignals::hidden, this, [&] {
        seen << QStringLiteral("hidden");
        // IsLoaded is asked first, so that Visible() is not called on a menu that DestroyMenu has
        // already unloaded.
        shownInHidden = PicPopupPrivate::get(*m).IsLoaded() && PicPopupPrivate::get(*m).Visible();
        lastMenuInHidden = m->LastMenu;
    });
    connect(&events, &PicPopupSignals::clicked, this, [&] { seen << QStringLiteral("clicked"); });
    connect(&events, &PicPopupSignals::closed, this, [&] { seen << QStringLiteral("closed"); });

    if (!steps.contains(QLatin1String("hidden")))
        m->ShowMenu(3000, 1500);
    QWidget* client = sample::MenuClient(*m);
    QVERIFY(client);
    QWidget other;
    for (const QString& step : steps) {
        if (step == QLatin1String("show")) {
            m->ShowMenu(3000, 1500);
        } else if (step == QLatin1String("click")) {
            QTest::mouseClick(client, Qt::LeftButton, {}, CaptionOf(2));
        } else if (step == QLatin1String("HideMenu")) {
            m->HideMenu();
        } else if (step == QLatin1String("focus")) {
            // Moving onto a row is what activates the menu. Activation arrives through the event
            // loop, so both the window and its focus widget are awaited before a key is sent or
            // the focus is taken away.
            sample::SendMouse(client, QEvent::MouseMove, CaptionOf(1));
            QTRY_VERIFY(client->window()->isActiveWindow());
            QTRY_VERIFY(QApplication::focusWidget());
        } else if (step == QLatin1String("Escape")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else if (step == QLatin1String("other")) {
            other.resize(50, 50);
            other.show();
            other.activateWindow();
            QTRY_VERIFY(!PicPopupPrivate::get(*m).Visible());
        } else if (step == QLatin1String("close")) {
            client->window()->close();
        } else if (step == QLatin1String("DestroyMenu")) {
            m->DestroyMenu();
        }
    }
    // Lets a late or repeated signal arrive before the list is compared, so that a second hidden()
    // would show.
    QCoreApplication::processEvents();
    QCOMPARE(seen.join(QLatin1Char(' ')), sent);
    if (seen.contains(QLatin1String("hidden"))) {
        QVERIFY(!shownInHidden);
        // The five sample rows end at index 4. In the Escape case the pointer has been on row 1,
        // so 4 proves a reset; in the other cases LastMenu was 4 already from building the rows.
        if (sent.endsWith(QLatin1String("closed")))
            QCOMPARE(lastMenuInHidden, 4);  // HideMenu has reset LastMenu before hidden()
    }
    // Locals are destroyed in reverse order, so the adapter and the list would go before the menu
    // bound to them. Resetting here ends the menu first.
    m.reset();
}

void TestQtApi::waylandIsReportedOnce()
{
    const QStringList placing{QStringLiteral("xcb"), QStringLiteral("offscreen"), QStringLiteral("windows"),
                              QStringLiteral("minimal")};
    // None of these calls may use up the single report, or the first Wayland call that expects
    // true would fail.
    for (const QString& p : placing) {
        QVERIFY2(forms::PlatformPlacesWindows(p), qPrintable(p));
        QVERIFY(!picpopup::WarnIfCannotPlace(p, false));
    }
    QVERIFY(!forms::PlatformPlacesWindows(QStringLiteral("wayland")));
    QVERIFY(!forms::PlatformPlacesWindows(QStringLiteral("wayland-egl")));
    // On Wayland a menu with an owner to be placed by is placed: nothing to say.
    QVERIFY(!picpopup::WarnIfCannotPlace(QStringLiteral("wayland"), true));
    // The report is remembered across calls and shared by the platform names: the first call
    // returns true, the repeat false, and wayland-egl false as well although it was not named
    // before.
    QVERIFY(picpopup::WarnIfCannotPlace(QStringLiteral("wayland"), false));
    QVERIFY(!picpopup::WarnIfCannotPlace(QStringLiteral("wayland"), false));
    QVERIFY(!picpopup::WarnIfCannotPlace(QStringLiteral("wayland-egl"), false));
}

void TestQtApi::preferXWaylandChoosesXcbOnlyWhenItCan_data()
{
    QTest::addColumn<QString>("platform");  // QT_QPA_PLATFORM before; "-" unset
    QTest::addColumn<QString>("wayland");   // WAYLAND_DISPLAY
    QTest::addColumn<QString>("session");   // XDG_SESSION_TYPE
    QTest::addColumn<QString>("display");   // DISPLAY
    QTest::addColumn<QString>("expected");  // QT_QPA_PLATFORM after; "-" unset

    // In these rows either WAYLAND_DISPLAY or a session type of wayland is enough to count as
    // Wayland. xcb is then chosen if DISPLAY is set and QT_QPA_PLATFORM is not.
    QTest::newRow("wayland with XWayland") << "-" << "wayland-0" << "" << ":0" << "xcb";
    QTest::newRow("wayland session type") << "-" << "" << "wayland" << ":0" << "xcb";
    QTest::newRow("wayland without X") << "-" << "wayland-0" << "wayland" << "" << "-";
    QTest::newRow("X11 session") << "-" << "" << "x11" << ":0" << "-";
    QTest::newRow("user's choice wins") << "wayland" << "wayland-0" << "" << ":0" << "wayland";
}

void TestQtApi::preferXWaylandChoosesXcbOnlyWhenItCan()
{
    QFETCH(QString, platform);
    QFETCH(QString, wayland);
    QFETCH(QString, session);
    QFETCH(QString, display);
    QFETCH(QString, expected);

    const char* names[] = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "DISPLAY"};
    QList<QByteArray> saved;
    QList<bool> had;
    for (const char* n : names) {
        // qgetenv returns an empty array both for an unset variable and for one set to nothing, so
        // whether it was set is kept separately.
        had << qEnvironmentVariableIsSet(n);
        saved << qgetenv(n);
    }
    auto set = [](const char* name, const QString& v) {
        if (v.isEmpty() || v == QLatin1String("-"))
            qunsetenv(name);
        else
            qputenv(name, v.toLocal8Bit());
    };
    set("QT_QPA_PLATFORM", platform);
    set("WAYLAND_DISPLAY", wayland);
    set("XDG_SESSION_TYPE", session);
    set("DISPLAY", display);

    PicPopup::PreferXWayland();
    const QString after = qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? qEnvironmentVariable("QT_QPA_PLATFORM")
                                                                        : QStringLiteral("-");
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the changed environment to the tests that follow.
    for (int i = 0; i < 4; ++i) {
        if (had[i])
            qputenv(names[i], saved[i]);
        else
            qunsetenv(names[i]);
    }
    QCOMPARE(after, expected);
}

QTEST_MAIN(TestQtApi)
#include "test_qt_api.moc"
