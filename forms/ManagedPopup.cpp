#include "forms/ManagedPopup_p.h"
#include "forms/Session_p.h"
#include "forms/X11_p.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>

#include <cstdlib>
#include <map>
#include <vector>

namespace picpopup::forms {

#ifdef FORMS_HAVE_XCB

namespace {

using x11::Atom;
using x11::Connection;
using x11::Root;

using Saved = SavedProperty;

Saved Read(xcb_connection_t* c, xcb_window_t w, xcb_atom_t name)
{
    Saved s;
    s.name = name;
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    if (r && r->type != XCB_ATOM_NONE && r->format == 32) {
        s.present = true;
        s.type = r->type;
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
        s.value.assign(v, v + xcb_get_property_value_length(r) / 4);
    }
    free(r);
    return s;
}

void Write(xcb_connection_t* c, xcb_window_t w, const Saved& s)
{
    if (s.present)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, s.name, s.type, 32, uint32_t(s.value.size()),
                            s.value.data());
    else
        xcb_delete_property(c, w, s.name);
}

void Put(xcb_connection_t* c, xcb_window_t w, xcb_atom_t name, xcb_atom_t type, const std::vector<uint32_t>& v)
{
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, name, type, 32, uint32_t(v.size()), v.data());
}

std::map<uint32_t, std::vector<Saved>>& SavedProperties()
{
    return Session::Get().managedPopups;
}

// The window manager lets go of a window the client unmaps: it takes WM_STATE away (or marks
// it Withdrawn) and gives a reparented window back to the root. Until then a map would be its
// business still. A short deadline: a window manager that never managed the window has nothing
// to let go of.
void WaitUntilWithdrawn(xcb_connection_t* c, xcb_window_t w)
{
    const xcb_atom_t wmState = Atom(c, "WM_STATE");
    const xcb_window_t root = Root(c);
    QDeadlineTimer deadline(1000);
    for (;;) {
        const Saved state = Read(c, w, wmState);
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        const bool onRoot = !tree || tree->parent == root;
        free(tree);
        if (onRoot && (!state.present || state.value.empty() || state.value[0] == 0))
            return;
        if (deadline.hasExpired())
            return;
        QThread::msleep(2);
    }
}

// A managed window is mapped by the window manager, when it comes to the request: the popup is
// shown, and can take the focus again, once the window is viewable.
void WaitUntilViewable(xcb_connection_t* c, xcb_window_t w)
{
    QDeadlineTimer deadline(1000);
    for (;;) {
        xcb_get_window_attributes_reply_t* r =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
        const bool done = !r || r->map_state == XCB_MAP_STATE_VIEWABLE;
        free(r);
        if (done || deadline.hasExpired())
            return;
        QThread::msleep(2);
    }
}

// Waits until the window manager has dealt with every event it had about the window before
// now: it answers a frame-extents request in turn, with a property on the window. The popup's
// own unmap as an override-redirect window, read after its map as a managed one, would have it
// let go of the window it has just taken.
void WaitForWindowManager(xcb_connection_t* c, xcb_window_t w)
{
    const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
    xcb_delete_property(c, w, extents);
    x11::SendToWindowManager(c, w, Atom(c, "_NET_REQUEST_FRAME_EXTENTS"));
    xcb_flush(c);
    QDeadlineTimer deadline(1000);
    while (!Read(c, w, extents).present && !deadline.hasExpired())
        QThread::msleep(2);
}

}  // namespace

bool NormalBandNeedsManagedPopup()
{
    static const bool needs = [] {
        if (!qApp || QGuiApplication::platformName() != QLatin1String("xcb"))
            return false;
        xcb_connection_t* c = Connection();
        if (!c)
            return false;
        const auto [supporting, utf8, wmName] =
            x11::Atoms<3>(c, {"_NET_SUPPORTING_WM_CHECK", "UTF8_STRING", "_NET_WM_NAME"});
        const Saved check = Read(c, Root(c), supporting);
        if (!check.present || check.value.empty())
            return false;
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, check.value[0], wmName, utf8, 0, 64), nullptr);
        QByteArray name;
        if (r && r->format == 8)
            name = QByteArray(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
        free(r);
        // metacity, and mutter (GNOME Shell on X11) which took its stacking from it.
        return name == "Metacity" || name == "Mutter" || name == "GNOME Shell";
    }();
    return needs;
}

void ManagePopup(uint32_t window, bool mapped)
{
    xcb_connection_t* c = Connection();
    if (!c || window == 0)
        return;
    const xcb_atom_t type = Atom(c, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t motif = Atom(c, "_MOTIF_WM_HINTS");
    const xcb_atom_t state = Atom(c, "_NET_WM_STATE");
    if (mapped)
        xcb_unmap_window(c, window);
    const xcb_atom_t protocols = Atom(c, "WM_PROTOCOLS");
    std::vector<Saved> saved;
    for (const xcb_atom_t name : {type, motif, xcb_atom_t(XCB_ATOM_WM_HINTS), xcb_atom_t(XCB_ATOM_WM_NORMAL_HINTS),
                                  protocols})
        saved.push_back(Read(c, window, name));
    const uint32_t managed = 0;
    xcb_change_window_attributes(c, window, XCB_CW_OVERRIDE_REDIRECT, &managed);
    // A normal window, stacked as one; no decoration (Motif hints: decorations, none).
    Put(c, window, type, XCB_ATOM_ATOM, {Atom(c, "_NET_WM_WINDOW_TYPE_NORMAL")});
    Put(c, window, motif, motif, {2, 0, 0, 0, 0});
    Put(c, window, state, XCB_ATOM_ATOM, {Atom(c, "_NET_WM_STATE_SKIP_TASKBAR"), Atom(c, "_NET_WM_STATE_SKIP_PAGER")});
    // The window manager never gives it the focus (input false); the popup takes it itself.
    std::vector<uint32_t> hints = saved[2].present && saved[2].value.size() >= 9 ? saved[2].value
                                                                                 : std::vector<uint32_t>(9, 0);
    hints[0] |= 1;  // InputHint
    hints[1] = 0;
    Put(c, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, hints);
    // Where it stands, as the program asked (USPosition, PPosition): not placed by the manager.
    std::vector<uint32_t> normal = saved[3].present && saved[3].value.size() >= 18 ? saved[3].value
                                                                                   : std::vector<uint32_t>(18, 0);
    xcb_translate_coordinates_reply_t* at =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, Root(c), 0, 0), nullptr);
    normal[0] |= 1 | 4;
    if (at) {
        normal[1] = uint32_t(int32_t(at->dst_x));
        normal[2] = uint32_t(int32_t(at->dst_y));
    }
    free(at);
    Put(c, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, normal);
    // Input false without WM_TAKE_FOCUS: a window the window manager never offers the focus.
    std::vector<uint32_t> kept;
    const xcb_atom_t takeFocus = Atom(c, "WM_TAKE_FOCUS");
    for (const uint32_t p : saved[4].value)
        if (p != takeFocus)
            kept.push_back(p);
    if (saved[4].present)
        Put(c, window, protocols, XCB_ATOM_ATOM, kept);
    SavedProperties()[window] = std::move(saved);
    if (mapped) {
        WaitForWindowManager(c, window);
        xcb_map_window(c, window);
        xcb_flush(c);
        WaitUntilViewable(c, window);
        // Asked again of the mapped window: metacity may still take the state away as it lets go
        // of the override-redirect window it saw just before (1 loaded run in 10).
        // (add, the two states, from an application)
        x11::SendToWindowManager(c, window, state,
                                 {1, Atom(c, "_NET_WM_STATE_SKIP_TASKBAR"), Atom(c, "_NET_WM_STATE_SKIP_PAGER"), 1, 0});
    }
    xcb_flush(c);
}

bool IsManagedPopup(uint32_t window)
{
    return SavedProperties().count(window) > 0;
}

void UnmanagePopup(uint32_t window, bool mapped)
{
    xcb_connection_t* c = Connection();
    auto it = SavedProperties().find(window);
    if (!c || it == SavedProperties().end())
        return;
    if (mapped)
        xcb_unmap_window(c, window);
    xcb_flush(c);
    WaitUntilWithdrawn(c, window);
    const uint32_t overrideRedirect = 1;
    xcb_change_window_attributes(c, window, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    for (const Saved& s : it->second)
        Write(c, window, s);
    SavedProperties().erase(it);
    if (mapped)
        xcb_map_window(c, window);
    xcb_flush(c);
}

#else

bool NormalBandNeedsManagedPopup() { return false; }
void ManagePopup(uint32_t, bool) {}
bool IsManagedPopup(uint32_t) { return false; }
void UnmanagePopup(uint32_t, bool) {}

#endif

}  // namespace picpopup::forms
