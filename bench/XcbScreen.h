#pragma once
// A connection of its own to the X server of DISPLAY, and the screen it names: the press and the
// damage reports each need one, apart from Qt's.
#include <string>
#include <xcb/xcb.h>

namespace bench {

// Connects into *c (which the caller disconnects, also on failure) and returns the default
// screen, or null with *why said.
inline xcb_screen_t* ConnectToScreen(xcb_connection_t** c, std::string* why)
{
    int screenNumber = 0;
    *c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(*c)) {
        *why = "cannot connect to the X server";
        return nullptr;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(*c));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    return it.data;
}

}  // namespace bench
