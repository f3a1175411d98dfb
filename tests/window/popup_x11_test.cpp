// The menu's window as the X server sees it, driven through the menu's API and in-process
// events, so that it runs on every desktop, XWayland under Weston included (where XTest cannot
// drive the pointer): placement, window type, the live handle after band changes, the X focus
// on hover and back after the menu goes, and quit() with the menu shown.
#include "MenuFixture.h"
#include "MenuWindow.h"
#include "PlainForm.h"
#include "QuitCase.h"
#include "forms/FormWindow_p.h"
#include "popup_menu/PicPopup_p.h"

#include <picpopup/forms/Application.h>
#include <picpopup/forms/FormPrivate.h>
#include <picpopup/forms/Screen.h>

#include <QApplication>
#include <QBackingStore>
#include <QCursor>
#include <QProcess>
#include <QWidget>
#include <QWindow>
#include <QtTest>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

using namespace picpopup;

using fixture::AddSampleRows;
using fixture::Recorder;
using sample::CaptionOf;

namespace {

// A connection of our own: what the server holds, not what Qt believes.
class X {
public:
    X() : c_(xcb_connect(nullptr, nullptr)) {}
    ~X() { xcb_disconnect(c_); }
    bool Ok() const { return c_ && !xcb_connection_has_error(c_); }
    xcb_window_t Root() const { return xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root; }

    xcb_atom_t Atom(const char* name) const
    {
        auto* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }
    std::vector<uint32_t> Property32(xcb_window_t w, const char* name) const
    {
        std::vector<uint32_t> v;
        auto* r = xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                                         nullptr);
        if (r && r->format == 32) {
            const auto* p = static_cast<const uint32_t*>(xcb_get_property_value(r));
            v.assign(p, p + xcb_get_property_value_length(r) / 4);
        }
        std::free(r);
        return v;
    }
    bool Has(const std::vector<uint32_t>& atoms, const char* name) const
    {
        return std::find(atoms.begin(), atoms.end(), Atom(name)) != atoms.end();
    }
    // Map state of a live window; -1 when there is no such window.
    int MapState(xcb_window_t w) const
    {
        auto* r = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr);
        const int state = r ? r->map_state : -1;
        std::free(r);
        return state;
    }
    bool OverrideRedirect(xcb_window_t w) const
    {
        auto* r = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr);
        const bool o = r && r->override_redirect;
        std::free(r);
        return o;
    }
    xcb_window_t Parent(xcb_window_t w) const
    {
        auto* r = xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr);
        const xcb_window_t p = r ? r->parent : 0;
        std::free(r);
        return p;
    }
    // The root's child that holds the window (its frame, under a reparenting window manager).
    xcb_window_t TopLevel(xcb_window_t w) const
    {
        for (xcb_window_t p = Parent(w); p && p != Root(); p = Parent(w))
            w = p;
        return w;
    }
    // Whether the root's child a is stacked above its child b (false if either is not one).
    bool StackedAbove(xcb_window_t a, xcb_window_t b) const
    {
        auto* r = xcb_query_tree_reply(c_, xcb_query_tree(c_, Root()), nullptr);
        int ia = -1;
        int ib = -1;
        if (r) {
            const xcb_window_t* kids = xcb_query_tree_children(r);  // bottom to top
            for (int i = 0; i < xcb_query_tree_children_length(r); ++i) {
                if (kids[i] == a)
                    ia = i;
                if (kids[i] == b)
                    ib = i;
            }
        }
        std::free(r);
        return ia >= 0 && ib >= 0 && ia > ib;
    }
    // An active pointer grab on the root window, as another program (a drag, a screenshot tool)
    // holds one; the grab status.
    int GrabPointer() const
    {
        auto* r = xcb_grab_pointer_reply(
            c_, xcb_grab_pointer(c_, 0, Root(), XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                 XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
            nullptr);
        const int status = r ? r->status : -1;
        std::free(r);
        return status;
    }
    void UngrabPointer() const
    {
        xcb_ungrab_pointer(c_, XCB_CURRENT_TIME);
        xcb_flush(c_);
    }
    QPoint Corner(xcb_window_t w) const
    {
        auto* r = xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, w, Root(), 0, 0), nullptr);
        const QPoint p = r ? QPoint(r->dst_x, r->dst_y) : QPoint(-99999, -99999);
        std::free(r);
        return p;
    }
    xcb_window_t Focus() const
    {
        auto* r = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
        const xcb_window_t f = r ? r->focus : 0;
        std::free(r);
        return f;
    }

    // Returns once the window manager has handled every request sent to it before this call
    // (Qt's activation requests included, which it may still be working through after the focus
    // first moved): it answers a frame-extents request for a window of ours in turn. False where
    // it does not answer that request within the deadline.
    // Whether the window manager answers _NET_REQUEST_FRAME_EXTENTS (Weston's does not), so that
    // WindowManagerSync can tell when it has handled what came before.
    bool CanSyncWithWindowManager() const
    {
        return Has(Property32(Root(), "_NET_SUPPORTED"), "_NET_REQUEST_FRAME_EXTENTS");
    }
    bool WindowManagerSync() const
    {
        const xcb_window_t probe = xcb_generate_id(c_);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        const auto* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, probe, Root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_EVENT_MASK, &mask);
        xcb_client_message_event_t m;
        std::memset(&m, 0, sizeof m);
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = probe;
        m.type = Atom("_NET_REQUEST_FRAME_EXTENTS");
        xcb_send_event(c_, 0, Root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&m));
        xcb_flush(c_);
        const bool answered = QTest::qWaitFor([&] { return !Property32(probe, "_NET_FRAME_EXTENTS").empty(); }, 5000);
        xcb_destroy_window(c_, probe);
        xcb_flush(c_);
        return answered;
    }

private:
    xcb_connection_t* c_;
};

}  // namespace

class TestPopupX11 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void placement_data();
    void placement();
    void unmanagedPopupMenu();
    void readiedBeforeFirstShow();
    void handleLiveAcrossBands();
    void normalBandUnderLaterWindows();
    void normalBandTakesRealInput_data();
    void normalBandTakesRealInput();
    void grabTakenOnceAnotherClientLetsGo_data();
    void grabTakenOnceAnotherClientLetsGo();
    void managedOwnerGoesAbove();
    void focusOnHoverAndBack_data();
    void focusOnHoverAndBack();
    void quitEndsExec_data() { quit_case::AddRows(); }
    void quitEndsExec();

private:
    std::unique_ptr<X> x;
};

void TestPopupX11::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs the X platform (xcb)");
    x = std::make_unique<X>();
    QVERIFY(x->Ok());
}

// At a point in twips, and at the cursor: to the pixel, whatever the window manager.
void TestPopupX11::placement_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::newRow("at a point") << 1515 << 3030;
    QTest::newRow("at the cursor") << -1 << 500;
    QTest::newRow("at a point off the screen's corner") << -300 << -150;
}

void TestPopupX11::placement()
{
    QFETCH(int, left);
    QFETCH(int, top);
    // Warping the pointer makes Weston's Xwayland crash; there the menu lands where the pointer
    // is (scripts/xsession.sh names the desktop).
    if (qgetenv("XSESSION_DESKTOP") != "weston")
        QCursor::setPos(333, 444);
    PicPopup m;
    AddSampleRows(m);
    const QPoint cursor = QCursor::pos();
    m.ShowMenu(left, top);
    const QPoint want = left == -1 ? cursor
                                   : QPoint(left / forms::Screen::TwipsPerPixelX(), top / forms::Screen::TwipsPerPixelY());
    const auto w = static_cast<xcb_window_t>(m.hWnd());
    QTRY_COMPARE(x->MapState(w), int(XCB_MAP_STATE_VIEWABLE));
    QTRY_COMPARE(x->Corner(w), want);
    m.DestroyMenu();
}

// An override-redirect window of type popup menu, which no window manager frames or lists.
void TestPopupX11::unmanagedPopupMenu()
{
    PicPopup m;
    AddSampleRows(m);
    m.ShowMenu(3000, 3000);
    const auto w = static_cast<xcb_window_t>(m.hWnd());
    QTRY_COMPARE(x->MapState(w), int(XCB_MAP_STATE_VIEWABLE));
    QVERIFY(x->OverrideRedirect(w));
    const auto types = x->Property32(w, "_NET_WM_WINDOW_TYPE");
    QVERIFY(!types.empty());
    QCOMPARE(types.front(), x->Atom("_NET_WM_WINDOW_TYPE_POPUP_MENU"));
    QCOMPARE(x->Parent(w), x->Root());
    const auto clients = x->Property32(x->Root(), "_NET_CLIENT_LIST");
    QVERIFY(std::find(clients.begin(), clients.end(), w) == clients.end());
    m.DestroyMenu();
}

// A menu built while the program is idle gets its native window, and a backing store of the size
// it will show at, before its first show: the press then waits for neither. The first show is
// the same popup as ever. A caption made longer after that still widens the menu, and a menu
// destroyed before the event loop runs leaves nothing to ready.
void TestPopupX11::readiedBeforeFirstShow()
{
    {
        PicPopup m;
        AddSampleRows(m);
        forms::FormWindow& w = forms::FormPrivate::Window(PicPopupPrivate::get(m));
        QVERIFY(!w.testAttribute(Qt::WA_WState_Created));
        QTRY_VERIFY(w.testAttribute(Qt::WA_WState_Created));
        QVERIFY(!w.isVisible());
        QVERIFY(w.backingStore());
        const QSize readied = w.backingStore()->size();
        m.ShowMenu(3000, 3000);
        QCOMPARE(w.size(), readied);
        const auto id = static_cast<xcb_window_t>(m.hWnd());
        QTRY_COMPARE(x->MapState(id), int(XCB_MAP_STATE_VIEWABLE));
        QVERIFY(x->OverrideRedirect(id));
        const auto types = x->Property32(id, "_NET_WM_WINDOW_TYPE");
        QVERIFY(!types.empty());
        QCOMPARE(types.front(), x->Atom("_NET_WM_WINDOW_TYPE_POPUP_MENU"));
        QCOMPARE(w.backingStore()->size(), readied);
        m.DestroyMenu();
    }
    {
        PicPopup m;
        AddSampleRows(m);
        forms::FormWindow& w = forms::FormPrivate::Window(PicPopupPrivate::get(m));
        QTRY_VERIFY(w.testAttribute(Qt::WA_WState_Created));
        const QSize readied = w.backingStore()->size();
        m.SetItem(1, QStringLiteral("Open a much longer caption than any other row has ..."), nullptr);
        m.ShowMenu(3000, 3000);
        QVERIFY2(w.width() > readied.width(), qPrintable(QStringLiteral("%1 px wide, readied at %2 px")
                                                              .arg(w.width()).arg(readied.width())));
        QTRY_COMPARE(x->MapState(static_cast<xcb_window_t>(m.hWnd())), int(XCB_MAP_STATE_VIEWABLE));
        m.DestroyMenu();
    }
    {
        auto m = std::make_unique<PicPopup>();
        AddSampleRows(*m);
        m->DestroyMenu();
        m.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Whether the desktop's window manager keeps override-redirect windows above its own, so that a
// menu in the normal band is a window it manages.
bool ManagedInNormalBand()
{
    return qgetenv("XSESSION_DESKTOP") == "metacity";
}

// ShowOn to the normal band and back keeps the one native window: hWnd names it, live and shown.
void TestPopupX11::handleLiveAcrossBands()
{
    PicPopup m;
    AddSampleRows(m);
    m.ShowMenu(3000, 3000);
    const int32_t h = m.hWnd();
    for (int16_t topMost : {0, 1}) {
        m.ShowOn(m.hWnd(), topMost);
        QCOMPARE(m.hWnd(), h);
        QTRY_COMPARE(x->MapState(static_cast<xcb_window_t>(h)), int(XCB_MAP_STATE_VIEWABLE));
        QCOMPARE(x->OverrideRedirect(static_cast<xcb_window_t>(h)), topMost != 0 || !ManagedInNormalBand());
    }
    m.DestroyMenu();
    QTRY_COMPARE(x->MapState(static_cast<xcb_window_t>(h)), -1);
}

// ShowOn(hWnd, 0) puts the menu in the normal band where it stands, above the focused window it
// was shown over: a normal window opened afterwards over its place covers it; ShowOn(hWnd, 1)
// puts it on top again.
void TestPopupX11::normalBandUnderLaterWindows()
{
    sample::PlainForm earlier(QStringLiteral("popup test earlier window"));
    earlier.setLeft(2250);
    earlier.setTop(2250);
    earlier.Show();
    const auto earlierWin = static_cast<xcb_window_t>(earlier.hWnd());
    QTRY_COMPARE(x->MapState(earlierWin), int(XCB_MAP_STATE_VIEWABLE));
    // Its activation done (which raises it), where the window manager gives it the focus.
    (void)QTest::qWaitFor([&] { return x->Focus() == earlierWin; }, 2000);
    // Without a window manager to sync with (Weston's), each stacking below is waited for instead.
    const bool sync = x->CanSyncWithWindowManager();
    QVERIFY(!sync || x->WindowManagerSync());
    PicPopup m;
    AddSampleRows(m);
    m.ShowMenu(3000, 3000);
    const auto menuWin = static_cast<xcb_window_t>(m.hWnd());
    QTRY_COMPARE(x->MapState(menuWin), int(XCB_MAP_STATE_VIEWABLE));
    const QPoint corner = x->Corner(menuWin);
    m.ShowOn(m.hWnd(), 0);
    QCOMPARE(m.hWnd(), int32_t(menuWin));
    QTRY_COMPARE(x->MapState(menuWin), int(XCB_MAP_STATE_VIEWABLE));
    QTRY_COMPARE(x->Corner(menuWin), corner);
    if (sync) {
        QVERIFY(x->WindowManagerSync());
        QVERIFY(x->StackedAbove(x->TopLevel(menuWin), x->TopLevel(earlierWin)));
    } else {
        QTRY_VERIFY(x->StackedAbove(x->TopLevel(menuWin), x->TopLevel(earlierWin)));
    }
    if (!x->OverrideRedirect(menuWin)) {
        // A managed menu looks and behaves as the menu: no frame, no taskbar or pager entry, and
        // the window manager never gives it the focus.
        const auto normalState = [&] {
            const auto state = x->Property32(menuWin, "WM_STATE");
            return !state.empty() && state[0] == 1;
        };
        QTRY_VERIFY(normalState());
        QCOMPARE(x->TopLevel(menuWin), menuWin);
        QTRY_VERIFY(x->Has(x->Property32(menuWin, "_NET_WM_STATE"), "_NET_WM_STATE_SKIP_TASKBAR"));
        QTRY_VERIFY(x->Has(x->Property32(menuWin, "_NET_WM_STATE"), "_NET_WM_STATE_SKIP_PAGER"));
        const auto hints = x->Property32(menuWin, "WM_HINTS");
        QVERIFY(hints.size() >= 2 && (hints[0] & 1) && hints[1] == 0);
    }
    sample::PlainForm later(QStringLiteral("popup test later window"));
    later.setLeft(2250);
    later.setTop(2250);
    later.Show();
    const auto laterWin = static_cast<xcb_window_t>(later.hWnd());
    QTRY_COMPARE(x->MapState(laterWin), int(XCB_MAP_STATE_VIEWABLE));
    QTRY_VERIFY(x->StackedAbove(x->TopLevel(laterWin), x->TopLevel(menuWin)));
    QCOMPARE(x->MapState(menuWin), int(XCB_MAP_STATE_VIEWABLE));
    m.ShowOn(m.hWnd(), 1);
    QTRY_VERIFY(x->StackedAbove(x->TopLevel(menuWin), x->TopLevel(laterWin)));
    QVERIFY(x->OverrideRedirect(menuWin));
    QCOMPARE(x->Corner(menuWin), corner);
    // Hidden from the normal band and shown again elsewhere: the topmost menu as ever.
    m.ShowOn(m.hWnd(), 0);
    m.HideMenu();
    QTRY_COMPARE(x->MapState(menuWin), int(XCB_MAP_STATE_UNMAPPED));
    m.ShowMenu(1500, 1500);
    QTRY_COMPARE(x->MapState(menuWin), int(XCB_MAP_STATE_VIEWABLE));
    QVERIFY(x->OverrideRedirect(menuWin));
    QTRY_COMPARE(x->Corner(menuWin), QPoint(1500 / forms::Screen::TwipsPerPixelX(), 1500 / forms::Screen::TwipsPerPixelY()));
    QTRY_VERIFY(x->StackedAbove(x->TopLevel(menuWin), x->TopLevel(laterWin)));
    // ShowOn(hWnd, 0) on the hidden menu shows it in the normal band.
    m.HideMenu();
    QTRY_COMPARE(x->MapState(menuWin), int(XCB_MAP_STATE_UNMAPPED));
    m.ShowOn(m.hWnd(), 0);
    QTRY_COMPARE(x->MapState(menuWin), int(XCB_MAP_STATE_VIEWABLE));
    QCOMPARE(x->OverrideRedirect(menuWin), !ManagedInNormalBand());
    sample::PlainForm last(QStringLiteral("popup test last window"));
    last.setLeft(1000);
    last.setTop(1000);
    last.Show();
    const auto lastWin = static_cast<xcb_window_t>(last.hWnd());
    QTRY_COMPARE(x->MapState(lastWin), int(XCB_MAP_STATE_VIEWABLE));
    QTRY_VERIFY(x->StackedAbove(x->TopLevel(lastWin), x->TopLevel(menuWin)));
    m.DestroyMenu();
}

// Moves the real pointer (XTest, through xdotool) to a row of the shown menu, and clicks there.
bool PointerTo(PicPopup& m, int row, bool click = false)
{
    const QPoint at = sample::MenuClient(m)->mapToGlobal(CaptionOf(row));
    QStringList args = {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())};
    if (click)
        args << QStringLiteral("click") << QStringLiteral("1");
    return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

// In the normal band the menu works with the real pointer as on top: a row hovered before or
// after ShowOn(hWnd, 0) gives it the focus and its pointer grab, which it keeps through the band
// change, another row takes the hover, and a click on a row raises Click and hides it.
void TestPopupX11::normalBandTakesRealInput_data()
{
    QTest::addColumn<bool>("hoverFirst");
    QTest::newRow("hovered, then ShowOn") << true;
    QTest::newRow("ShowOn, then hovered") << false;
}

void TestPopupX11::normalBandTakesRealInput()
{
    QFETCH(bool, hoverFirst);
    // XTest moves no pointer under Weston.
    if (qgetenv("XSESSION_DESKTOP") == "weston")
        QSKIP("the X focus under Weston follows a Wayland seat that nothing drives here");
    QCursor::setPos(5, 1000);
    PicPopup m;
    AddSampleRows(m);
    Recorder r;
    m.BindEvents(&r);
    m.ShowMenu(3000, 3000);
    const auto menuWin = static_cast<xcb_window_t>(m.hWnd());
    QTRY_COMPARE(x->MapState(menuWin), int(XCB_MAP_STATE_VIEWABLE));
    if (!hoverFirst)
        m.ShowOn(m.hWnd(), 0);
    QVERIFY(PointerTo(m, 1));
    QTRY_COMPARE(x->Focus(), menuWin);
    QTRY_VERIFY(sample::MenuTopLevel(m)->isActiveWindow());
    if (hoverFirst) {
        m.ShowOn(m.hWnd(), 0);
        QCOMPARE(x->MapState(menuWin), int(XCB_MAP_STATE_VIEWABLE));
        QCOMPARE(x->Focus(), menuWin);
    }
    X other;
    QVERIFY(other.Ok());
    const bool held = QTest::qWaitFor([&] {
        const int status = other.GrabPointer();
        if (status == XCB_GRAB_STATUS_SUCCESS)
            other.UngrabPointer();
        return status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    }, 5000);
    QVERIFY2(held, "the focused menu does not hold the pointer grab");
    QVERIFY(sample::MenuTopLevel(m)->isActiveWindow());
    QVERIFY(PicPopupPrivate::get(m).Visible());
    QVERIFY(PointerTo(m, 2));
    QTRY_VERIFY2(r.log.join(QLatin1Char(',')).contains(QLatin1String("MouseMove 2")), qPrintable(r.log.join(QLatin1Char(','))));
    QVERIFY(PointerTo(m, 2, true));
    QTRY_VERIFY2(r.log.join(QLatin1Char(',')).contains(QLatin1String("Click 2")), qPrintable(r.log.join(QLatin1Char(','))));
    QTRY_VERIFY(!PicPopupPrivate::get(m).Visible());
    QTRY_COMPARE(x->MapState(menuWin), int(XCB_MAP_STATE_UNMAPPED));
    m.DestroyMenu();
}

// The menu takes the focus while another client holds the pointer grab, so its own grab fails;
// once the other lets go the menu holds the pointer, whether the pointer moves over it then
// ("hovered") or not ("still"): a third client cannot grab it, and a press on the desktop
// reaches the menu and hides it, under window managers that move no focus on it too.
void TestPopupX11::grabTakenOnceAnotherClientLetsGo_data()
{
    QTest::addColumn<bool>("hover");
    QTest::newRow("hovered") << true;
    QTest::newRow("still") << false;
}

void TestPopupX11::grabTakenOnceAnotherClientLetsGo()
{
    QFETCH(bool, hover);
    if (qgetenv("XSESSION_DESKTOP") == "weston")
        QSKIP("the X focus under Weston follows a Wayland seat that nothing drives here");
    PicPopup m;
    AddSampleRows(m);
    m.ShowMenu(6000, 6000);
    const auto menuWin = static_cast<xcb_window_t>(m.hWnd());
    QTRY_COMPARE(x->MapState(menuWin), int(XCB_MAP_STATE_VIEWABLE));
    X other;
    QVERIFY(other.Ok());
    QCOMPARE(other.GrabPointer(), int(XCB_GRAB_STATUS_SUCCESS));
    QWidget* client = sample::MenuClient(m);
    sample::SendMouse(client, QEvent::MouseMove, CaptionOf(1));
    QTRY_VERIFY(sample::MenuTopLevel(m)->isActiveWindow());
    QTest::qWait(100);  // the menu's attempts to grab meet the other client's grab
    other.UngrabPointer();
    if (hover)
        sample::SendMouse(client, QEvent::MouseMove, CaptionOf(2));
    X third;
    QVERIFY(third.Ok());
    const bool held = QTest::qWaitFor([&] {
        const int status = third.GrabPointer();
        if (status == XCB_GRAB_STATUS_SUCCESS)
            third.UngrabPointer();
        return status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    }, 5000);
    QVERIFY2(held, "the focused menu does not hold the pointer grab");
    if (QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("2"),
                                                      QStringLiteral("1020"), QStringLiteral("click"),
                                                      QStringLiteral("1")}) == 0)
        QTRY_VERIFY(!PicPopupPrivate::get(m).Visible());
    m.DestroyMenu();
}

// A managed window passed to ShowOn goes to the window manager's "above" state and back, on the
// same native window.
void TestPopupX11::managedOwnerGoesAbove()
{
    if (!x->Has(x->Property32(x->Root(), "_NET_SUPPORTED"), "_NET_WM_STATE_ABOVE"))
        QSKIP("the window manager offers no _NET_WM_STATE_ABOVE");
    sample::PlainForm owner(QStringLiteral("popup test owner"));
    owner.Show();
    const int32_t h = owner.hWnd();
    const auto w = static_cast<xcb_window_t>(h);
    QTRY_COMPARE(x->MapState(w), int(XCB_MAP_STATE_VIEWABLE));
    PicPopup m;
    for (int16_t topMost : {1, 0, 1}) {
        m.ShowOn(h, topMost);
        QTRY_COMPARE(x->Has(x->Property32(w, "_NET_WM_STATE"), "_NET_WM_STATE_ABOVE"), topMost != 0);
        QCOMPARE(owner.hWnd(), h);
        QCOMPARE(x->MapState(w), int(XCB_MAP_STATE_VIEWABLE));
    }
    m.DestroyMenu();
}

// Entering a row gives the menu the X focus; the menu going away by a row click or HideMenu
// gives it back to the window that had it, for X and for Qt. "again at once" enters a row of the
// menu shown again straight after HideMenu gave the focus back, in the same turn, as a key that
// re-opens the menu does: the new focus request comes after the hand-back.
void TestPopupX11::focusOnHoverAndBack_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("row click") << QStringLiteral("click");
    QTest::newRow("HideMenu") << QStringLiteral("HideMenu");
    QTest::newRow("again at once") << QStringLiteral("again");
}

void TestPopupX11::focusOnHoverAndBack()
{
    QFETCH(QString, how);
    // Under Weston the X focus follows the Wayland seat's, which no client here drives: it
    // sometimes reaches a window of ours and sometimes not.
    if (qgetenv("XSESSION_DESKTOP") == "weston")
        QSKIP("the X focus under Weston follows a Wayland seat that nothing drives here");
    sample::PlainForm owner(QStringLiteral("popup test owner"));
    owner.Show();
    const auto ownerWin = static_cast<xcb_window_t>(owner.hWnd());
    forms::FormWindow* ownerWindow = forms::Application::FromHandle(owner.hWnd());
    ownerWindow->activateWindow();
    // Weston's window manager gives a managed window the X focus only when the Wayland seat
    // focuses it, and there the X focus is no one's to test.
    if (!QTest::qWaitFor([&] { return x->Focus() == ownerWin; }, 5000))
        QSKIP("the window manager gives the X focus to no window of ours");
    // The window manager may focus the new window on its map and handle Qt's activation requests
    // only later; one handled after the menu took the focus would take it back. Qt sends the
    // last of them once it has seen the window mapped, before the focus reaches it.
    QTRY_COMPARE(QGuiApplication::focusWindow(), ownerWindow->windowHandle());
    if (!x->WindowManagerSync())
        QSKIP("the window manager does not answer _NET_REQUEST_FRAME_EXTENTS, so its queue cannot be waited for");
    QCOMPARE(x->Focus(), ownerWin);
    PicPopup m;
    AddSampleRows(m);
    Recorder r;
    m.BindEvents(&r);
    m.ShowMenu(6000, 6000);
    const auto menuWin = static_cast<xcb_window_t>(m.hWnd());
    QTRY_COMPARE(x->MapState(menuWin), int(XCB_MAP_STATE_VIEWABLE));
    QCOMPARE(x->Focus(), ownerWin);  // showing moves no focus
    QWidget* client = sample::MenuClient(m);
    sample::SendMouse(client, QEvent::MouseMove, CaptionOf(1));
    QTRY_COMPARE(x->Focus(), menuWin);
    QTRY_VERIFY(sample::MenuTopLevel(m)->isActiveWindow());
    if (how == QLatin1String("again")) {
        m.HideMenu();
        QCOMPARE(x->Focus(), ownerWin);  // given back at once, with a round trip
        m.ShowMenu(6000, 6000);
        sample::SendMouse(client, QEvent::MouseMove, CaptionOf(2));
        QTRY_COMPARE(x->Focus(), menuWin);
        QTRY_VERIFY(sample::MenuTopLevel(m)->isActiveWindow());
    }
    if (how == QLatin1String("click"))
    {
        sample::SendMouse(client, QEvent::MouseButtonPress, CaptionOf(1));
        sample::SendMouse(client, QEvent::MouseButtonRelease, CaptionOf(1));
    }
    else
        m.HideMenu();
    QVERIFY(!PicPopupPrivate::get(m).Visible());
    QTRY_COMPARE(x->Focus(), ownerWin);
    QTRY_COMPARE(QGuiApplication::focusWindow(), ownerWindow->windowHandle());
    m.DestroyMenu();
}

// Qt's quit() closes every visible window first; the menu's, focused or not, must not refuse.
void TestPopupX11::quitEndsExec()
{
    QFETCH(QString, state);
    QFETCH(bool, form);
    if (state == QLatin1String("shown focused") && qgetenv("XSESSION_DESKTOP") == "weston")
        QSKIP("the X focus under Weston follows a Wayland seat that nothing drives here");
    int status = -1;
    quit_case::Run(state, form, &status, [this] {
        QVERIFY2(x->WindowManagerSync(), "the window manager did not answer _NET_REQUEST_FRAME_EXTENTS");
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(status, 0);
}

QTEST_MAIN(TestPopupX11)
#include "popup_x11_test.moc"
