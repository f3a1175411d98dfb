#include "X11Hints.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#ifdef FORMS_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include <cstdlib>
#include <cstring>

namespace forms {

#ifdef FORMS_HAVE_XCB
namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return atom;
}

// Interned once per connection: the hint goes out on every show of the menu, and each intern is
// a round trip to the server.
struct StateAtoms {
    xcb_connection_t* connection = nullptr;
    xcb_atom_t state = XCB_ATOM_NONE, skipTaskbar = XCB_ATOM_NONE, skipPager = XCB_ATOM_NONE;
};

const StateAtoms& AtomsFor(xcb_connection_t* c)
{
    static StateAtoms atoms;
    if (atoms.connection != c) {
        atoms.connection = c;
        atoms.state = Atom(c, "_NET_WM_STATE");
        atoms.skipTaskbar = Atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
        atoms.skipPager = Atom(c, "_NET_WM_STATE_SKIP_PAGER");
    }
    return atoms;
}

}  // namespace
#endif

void HintSkipTaskbar(QWidget& window)
{
#ifdef FORMS_HAVE_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* c = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return;
    xcb_client_message_event_t m;
    std::memset(&m, 0, sizeof m);
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    // The QWindow's id: after a change of window flags the widget's own id can be stale.
    window.winId();
    m.window = static_cast<xcb_window_t>(window.windowHandle()->winId());
    const StateAtoms& atoms = AtomsFor(c);
    m.type = atoms.state;
    m.data.data32[0] = 1;  // add
    m.data.data32[1] = atoms.skipTaskbar;
    m.data.data32[2] = atoms.skipPager;
    m.data.data32[3] = 1;  // from a normal application
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&m));
    xcb_flush(c);
#else
    (void)window;
#endif
}

}  // namespace forms
