/*
 * Wraps the basic xcb calls on the connection Qt already holds: finding it, interning atoms,
 * finding the root window and sending client messages. Connection() may return null, and the other
 * functions use what they are given unchecked, so callers test it first.
 */
#include "forms/X11_p.h"

#ifdef FORMS_HAVE_XCB

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>

namespace picpopup::forms::x11 {

xcb_connection_t* Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

std::vector<xcb_atom_t> AtomList(xcb_connection_t* c, const char* const* names, size_t n)
{
    std::vector<xcb_intern_atom_cookie_t> cookies;
    cookies.reserve(n);
    // All requests go out before the first reply is read, so the names share one wait for the
    // server.
    for (size_t i = 0; i < n; ++i)
        cookies.push_back(xcb_intern_atom(c, 0, uint16_t(strlen(names[i])), names[i]));
    std::vector<xcb_atom_t> atoms;
    atoms.reserve(n);
    for (const xcb_intern_atom_cookie_t cookie : cookies) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, cookie, nullptr);
        // A failed lookup still fills its place with XCB_ATOM_NONE: results stay aligned with the
        // names, and Atom can take front().
        atoms.push_back(r ? r->atom : xcb_atom_t(XCB_ATOM_NONE));
        free(r);
    }
    return atoms;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    return AtomList(c, &name, 1).front();
}

xcb_window_t Root(xcb_connection_t* c)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

void SendToWindowManager(xcb_connection_t* c, xcb_window_t window, xcb_atom_t type, const std::array<uint32_t, 5>& data)
{
    xcb_client_message_event_t m;
    std::memset(&m, 0, sizeof m);
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = window;
    m.type = type;
    for (size_t i = 0; i < data.size(); ++i)
        m.data.data32[i] = data[i];
    // This only queues the event; RequestFrameExtents flushes after it.
    xcb_send_event(c, 0, Root(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&m));
}

}  // namespace picpopup::forms::x11

#endif
