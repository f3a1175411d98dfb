/*
 * Probes whether the X pointer is free by grabbing it briefly on a separate connection, opened on
 * first use and kept in the session for later probes.
 */
#include "forms/PointerGrab_p.h"
#include "forms/Session_p.h"

#include <QGuiApplication>

#ifdef FORMS_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include <cstdlib>

namespace picpopup::forms {

#ifdef FORMS_HAVE_XCB

bool PointerGrabFree()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    xcb_connection_t*& c = Session::Get().grabProbe;
    if (!c)
        c = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an error object rather than null, so a failed connection is kept too,
    // and each later call answers true here.
    if (xcb_connection_has_error(c))
        return true;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_grab_pointer_reply_t* r = xcb_grab_pointer_reply(
        c, xcb_grab_pointer(c, 0, root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
        nullptr);
    // No reply counts as success, so the probe fails open.
    const int status = r ? int(r->status) : int(XCB_GRAB_STATUS_SUCCESS);
    std::free(r);
    if (status == XCB_GRAB_STATUS_SUCCESS) {
        // Let go, and wait until the server has: the popup's grab comes on Qt's connection,
        // which the server may serve first.
        xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    // Only these two statuses mean another client is in the way; other refusals count as free.
    return status != XCB_GRAB_STATUS_ALREADY_GRABBED && status != XCB_GRAB_STATUS_FROZEN;
}

#else

bool PointerGrabFree() { return true; }

#endif

}  // namespace picpopup::forms
