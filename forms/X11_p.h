#pragma once

// The few X11 requests the layer makes on Qt's own connection to the server, shared by the
// files that set hints and stack windows. Only with libxcb (FORMS_HAVE_XCB).
#ifdef FORMS_HAVE_XCB

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>
#include <xcb/xcb.h>

namespace picpopup::forms::x11 {

// Qt's connection on the xcb platform, else null.
xcb_connection_t* Connection();
xcb_atom_t Atom(xcb_connection_t* c, const char* name);
xcb_window_t Root(xcb_connection_t* c);
// A client message about `window` to the window manager (sent to the root, as the EWMH asks).
void SendToWindowManager(xcb_connection_t* c, xcb_window_t window, xcb_atom_t type,
                         const std::array<uint32_t, 5>& data = {});

std::vector<xcb_atom_t> AtomList(xcb_connection_t* c, const char* const* names, size_t n);

// Several atoms for one round trip to the server.
template <size_t N>
std::array<xcb_atom_t, N> Atoms(xcb_connection_t* c, const std::array<const char*, N>& names)
{
    const std::vector<xcb_atom_t> list = AtomList(c, names.data(), N);
    std::array<xcb_atom_t, N> atoms{};
    std::copy(list.begin(), list.end(), atoms.begin());
    return atoms;
}

}  // namespace picpopup::forms::x11

#endif
