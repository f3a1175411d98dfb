#pragma once

#include <cstdint>

namespace picpopup::forms {

// Some window managers (metacity and its kin) stack every window they map or raise just above
// the topmost window they manage, which is below every override-redirect window: a popup there
// stays above all later windows however it is restacked. For the normal band the popup's own
// native window (its id does not change) becomes, for as long as it is there, a window the
// window manager manages and stacks among its own: undecorated, out of the taskbar and the
// pager, never given the focus by the window manager. On Qt's own connection, so that the
// requests keep their order with Qt's own maps and unmaps. Off X11 all of it does nothing.

// Whether the running window manager keeps override-redirect windows above its own.
bool NormalBandNeedsManagedPopup();

// Makes the popup a managed window; a mapped one is unmapped and mapped again where it stands,
// and is viewable again on return (up to a short deadline).
void ManagePopup(uint32_t window, bool mapped);

// Whether the window is managed so now.
bool IsManagedPopup(uint32_t window);

// Makes it an override-redirect window again, with the properties it had before. A mapped one
// is unmapped; once the window manager has let go of it, it is mapped again where it stands.
void UnmanagePopup(uint32_t window, bool mapped);

}  // namespace picpopup::forms
