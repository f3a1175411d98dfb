/*
 * Injects pointer motion and button events into the X server and asks it about windows and grabs.
 * Open must succeed first, since it sets the connection, root window and screen size that the
 * other methods use. Moves and presses are sent without waiting for an answer, while the queries
 * block for a reply.
 */
#include "FakePointer.h"

#include "XcbScreen.h"

#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace bench {

FakePointer::~FakePointer()
{
    if (c_)
        xcb_disconnect(c_);
}

bool FakePointer::Open(std::string* why)
{
    xcb_screen_t* screen = ConnectToScreen(&c_, why);
    if (!screen)
        return false;
    root_ = screen->root;
    screen_ = QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c_, &xcb_test_id);
    if (!ext || !ext->present) {
        *why = "the X server has no XTEST extension";
        return false;
    }
    return true;
}

void FakePointer::MoveTo(int x, int y)
{
    // detail 0: an absolute motion to root coordinates
    xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, static_cast<int16_t>(x),
                        static_cast<int16_t>(y), 0);
    xcb_flush(c_);
}

void FakePointer::Button(int button, bool down)
{
    xcb_test_fake_input(c_, down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, static_cast<uint8_t>(button),
                        XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c_);
}

void FakePointer::Sync()
{
    // The reply's content is unused: the server handles one client's requests in order, so its
    // arrival means the earlier ones were processed.
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
}

QRect FakePointer::WindowRect(unsigned long window)
{
    const auto w = static_cast<xcb_window_t>(window);
    // A window not created yet, or gone, answers with an error: an empty rectangle.
    xcb_generic_error_t* gErr = nullptr;
    xcb_generic_error_t* tErr = nullptr;
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), &gErr);
    // Geometry gives a position relative to the parent, which may be a frame, so the window's own
    // corner (0, 0) is translated to the root instead. Only the size comes from the geometry.
    xcb_translate_coordinates_reply_t* t =
        xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, w, root_, 0, 0), &tErr);
    QRect r;
    if (g && t)
        r = QRect(t->dst_x, t->dst_y, g->width, g->height);
    std::free(g);
    std::free(t);
    std::free(gErr);
    std::free(tErr);
    return r;
}

unsigned long FakePointer::WindowUnderPointer()
{
    // Each query names the child of w that holds the pointer; when there is none, w is the
    // deepest. The bound of 32 levels ends the walk even if the tree changes meanwhile.
    xcb_window_t w = root_;
    // Down through the window manager's frames to the window that would take a press.
    for (int depth = 0; depth < 32; ++depth) {
        xcb_query_pointer_reply_t* p = xcb_query_pointer_reply(c_, xcb_query_pointer(c_, w), nullptr);
        if (!p)
            return 0;
        const xcb_window_t child = p->child;
        std::free(p);
        if (child == XCB_NONE)
            return w;
        w = child;
    }
    return w;
}

bool FakePointer::PointerGrabbedElsewhere()
{
    // Tries to take the grab itself: a refusal as already grabbed means another client has it.
    // Other failures, or no reply, count as false.
    xcb_grab_pointer_reply_t* g = xcb_grab_pointer_reply(
        c_, xcb_grab_pointer(c_, 0, root_, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
        nullptr);
    const bool elsewhere = g && g->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    if (g && g->status == XCB_GRAB_STATUS_SUCCESS)
        xcb_ungrab_pointer(c_, XCB_CURRENT_TIME);
    std::free(g);
    // Waits until the server has processed the ungrab, so that this probe's own grab cannot catch
    // a press that follows.
    Sync();
    return elsewhere;
}

}  // namespace bench
