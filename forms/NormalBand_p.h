#pragma once

class QWidget;

namespace picpopup::forms {

// No window manager stacks an override-redirect window: a popup stays where it was put, above
// every managed window mapped after it. For a popup in the normal band the layer does what the
// band means: each managed window that maps later goes above it. A watch, started with the first
// popup put there, puts the shown popups of the normal band just below each new window. It uses a
// connection of its own to the X server, so that its event mask on the root window and its errors
// (a window gone meanwhile) are not Qt's; off X11 there is none.

// Puts a popup in the topmost band, which is the top of the stack, now; or in the normal band,
// where it stays where it is, above the windows there now. Under a window manager that keeps
// override-redirect windows above its own (ManagedPopup_p.h) a shown popup of the normal band is
// a managed window instead, which it stacks among its own. True when the change unmapped the
// shown window for a moment: it lost its pointer grab then, and keeps its focus.
bool SetPopupBand(QWidget& popup, bool topmost);

// After the popup shows or hides: a shown popup of the normal band becomes a managed window
// where that is needed, and any other an override-redirect window again. True as above.
bool FollowPopupBand(QWidget& popup);

}  // namespace picpopup::forms
