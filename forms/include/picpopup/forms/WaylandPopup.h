#pragma once

#include <Qt>

#include <cstdint>

class QWidget;

namespace picpopup::forms {

// The popup window (the menu) on Qt's Wayland platform, where no window has a place on the
// screen of its own: it is a popup of its owner, an xdg_popup placed relative to the owner's
// surface, which takes the pointer and the keyboard while it is up (the compositor's grab) and
// which the compositor takes down again on a click outside it.

// Whether the running Qt platform is Wayland's.
bool OnWayland();

// The flags of a popup window on Wayland: Qt::Popup, which Qt maps to a grabbing xdg_popup of the
// window's transient parent.
Qt::WindowFlags WaylandPopupFlags();

// Before the popup shows: its owner becomes its transient parent, so that Qt places it relative
// to that window. The owner is the visible window of the program that the last press or key
// went to, else the window with the keyboard focus, else the first visible one; with none, the
// popup shows as a window of its own, where the compositor puts it, and false is returned.
// Before the program's first press or key it is a popup without a grab (no serial to grab with):
// placed the same, but without the keyboard, and left up by a press outside it.
bool PrepareWaylandPopup(QWidget& popup);

// After the popup shows: the keyboard is the popup's from now on (the grab gives it), so its
// first control that takes the focus has it, as if the pointer had entered a row.
void WaylandPopupShown(QWidget& popup);

// Whether the popup window whose native handle this is would have an owner to be placed by, if
// shown now: always off Wayland, where it needs none.
bool PopupCanBePlaced(int32_t handle);

// Starts following which window gets each press and key, for PrepareWaylandPopup. Called when
// the first popup window is made; harmless again.
void FollowWaylandInput();

}  // namespace picpopup::forms
