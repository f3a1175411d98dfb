/*
 * Talks to the X server about input focus, window frames and keyboard grabs. The public functions
 * fetch Qt's connection first and, without one, return zero or false or do nothing. Most queries
 * wait for their reply on the spot; the focus query can also be split, with the request number
 * linking its halves, and grabs arrive through a native event filter. xcb hands replies over as
 * malloc'd memory, so they are freed here.
 */
#include "forms/Session_p.h"
#include "forms/X11Hints_p.h"
#include "forms/X11_p.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>

#include <cstdlib>

namespace picpopup::forms {

#ifdef FORMS_HAVE_XCB
namespace {

using x11::Atom;
using x11::Connection;
using x11::Root;

// Whether the root's _NET_SUPPORTED lists the atom.
bool Supported(xcb_connection_t* c, xcb_atom_t atom)
{
    // The length counts 32-bit units, so up to 4096 atoms are read. A failed request or a missing
    // property ends as "not supported".
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, Root(c), Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096), nullptr);
    bool found = false;
    if (r && r->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
        // The length is in bytes and an atom takes 4: 40 bytes hold 10 atoms.
        const int n = xcb_get_property_value_length(r) / 4;
        for (int i = 0; i < n && !found; ++i)
            found = atoms[i] == atom;
    }
    free(r);
    return found;
}

bool ReadExtents(xcb_connection_t* c, xcb_window_t w, xcb_atom_t atom, QMargins& extents)
{
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    bool ok = false;
    // Exactly four 32-bit values, 16 bytes. A property not yet written fails this test and leaves
    // the caller's extents untouched, which lets RequestFrameExtents poll.
    if (r && r->format == 32 && xcb_get_property_value_length(r) == 16) {
        // QMargins takes left, top, right, bottom, so the middle values swap: 1, 2, 30, 4 becomes
        // left 1, top 30, right 2, bottom 4.
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
        // left, right, top, bottom
        extents = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
        ok = true;
    }
    free(r);
    return ok;
}

}  // namespace

// Sees the raw xcb events before Qt handles them and picks out focus losses caused by a grab. It
// does nothing while no callback is set.
class GrabWatch : public QAbstractNativeEventFilter {
public:
    std::function<void(uint32_t)> onGrab;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t" || !onGrab)
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event sent by another client with SendEvent; masking it leaves the
        // event type.
        if ((e->response_type & 0x7f) != XCB_FOCUS_OUT)
            return false;
        const auto* f = reinterpret_cast<const xcb_focus_out_event_t*>(e);
        // A grab that starts while the pointer is merely over the window is not ours to see.
        if (f->mode == XCB_NOTIFY_MODE_GRAB && f->detail != XCB_NOTIFY_DETAIL_POINTER) {
            // Copied out now, because the event's memory is not ours to keep until the queued call
            // runs. The callback is copied too, so replacing it does not disturb a call already
            // queued.
            const uint32_t window = f->event;
            // Not from inside the native event filter: handlers run from the event loop.
            QMetaObject::invokeMethod(qApp, [cb = onGrab, window] { cb(window); }, Qt::QueuedConnection);
        }
        // False lets Qt process the event as usual.
        return false;
    }
};

void WatchKeyboardGrabs(std::function<void(uint32_t window)> onGrab)
{
    GrabWatch*& watch = Session::Get().keyboardGrabs;
    if (!qApp || !Connection())
        return;
    if (!watch) {
        watch = new GrabWatch;
        qApp->installNativeEventFilter(watch);
    }
    watch->onGrab = std::move(onGrab);
}

uint32_t XInputFocus()
{
    xcb_connection_t* c = Connection();
    if (!c)
        return 0;
    xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const uint32_t focus = r ? r->focus : 0;
    free(r);
    return focus;
}

unsigned XInputFocusAsk()
{
    xcb_connection_t* c = Connection();
    // The sequence number is all that is needed to collect the reply later; 0 means nothing was
    // asked.
    return c ? xcb_get_input_focus(c).sequence : 0;
}

uint32_t XInputFocusAnswer(unsigned request)
{
    xcb_connection_t* c = Connection();
    if (!c || request == 0)
        return 0;
    // Rebuilds the cookie from the number and blocks if the reply has not arrived yet. Reading
    // takes the reply out of xcb's queue, so a request can be answered only once.
    xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus_cookie_t{request}, nullptr);
    const uint32_t focus = r ? r->focus : 0;
    free(r);
    return focus;
}

void XInputFocusForget(unsigned request)
{
    // Without this, an unread reply would stay in xcb's queue as long as the connection lives.
    if (xcb_connection_t* c = Connection(); c && request != 0)
        xcb_discard_reply(c, request);
}

bool SetXInputFocus(uint32_t window)
{
    xcb_connection_t* c = Connection();
    if (!c || window == 0)
        return false;
    // Checked: the window may have gone meanwhile, and the error is ours to drop, not Qt's to
    // report.
    xcb_generic_error_t* e =
        xcb_request_check(c, xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME));
    // The check waits for the server, so a null error means the request was accepted.
    const bool ok = e == nullptr;
    free(e);
    return ok;
}

bool RequestFrameExtents(QWidget& window, QMargins& extents)
{
    xcb_connection_t* c = Connection();
    if (!c)
        return false;
    // Both atoms must be listed: one to ask with, the other to read the answer from. Otherwise the
    // wait below could only run out.
    const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t property = Atom(c, "_NET_FRAME_EXTENTS");
    if (!Supported(c, request) || !Supported(c, property))
        return false;
    // winId creates the native window if there is none yet, so the request names a window that
    // exists.
    const auto w = static_cast<xcb_window_t>(window.winId());
    x11::SendToWindowManager(c, w, request);
    xcb_flush(c);
    // The window manager answers with a property on the window, at once unless it is busy; a
    // start-up waits for it (up to a second, on a loaded machine) rather than placing the window
    // by a frame it does not know.
    QDeadlineTimer deadline(1000);
    // Reads before looking at the clock, so an answer already there costs no sleep. The loop
    // blocks this thread without running the event loop, and on a timeout extents keeps its old
    // value.
    while (!ReadExtents(c, w, property, extents)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(2);
    }
    return true;
}

void DeclareNoFrame(QWidget& window)
{
    xcb_connection_t* c = Connection();
    if (!c)
        return;
    // Static, so the round trip for the atom is paid on the first call only; it comes after the
    // null check because it needs a connection.
    static const xcb_atom_t property = Atom(c, "_NET_FRAME_EXTENTS");
    const uint32_t none[4] = {0, 0, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), property,
                        XCB_ATOM_CARDINAL, 32, 4, none);
}

#else

// Builds without xcb get the same functions with the results used when there is no connection, so
// callers need no conditional code.
uint32_t XInputFocus() { return 0; }
unsigned XInputFocusAsk() { return 0; }
uint32_t XInputFocusAnswer(unsigned) { return 0; }
void XInputFocusForget(unsigned) {}
bool SetXInputFocus(uint32_t) { return false; }
bool RequestFrameExtents(QWidget&, QMargins&) { return false; }
void DeclareNoFrame(QWidget&) {}
void WatchKeyboardGrabs(std::function<void(uint32_t)>) {}

#endif

}  // namespace picpopup::forms
