#pragma once

namespace forms {

class Form;

// Readies a popup form's window for its first show while the program is idle: its native window
// and a backing store of the size the window will be shown at (widthTwips x heightTwips, its
// outer size). A new window's first show otherwise waits for the X server to create the window
// and share a new image segment with the program, between the user's press and the menu's
// pixels. Done once the event loop next runs, so that building many rows asks for it once; a
// window shown by then is left as it is. On the xcb platform only: elsewhere there is no such
// wait to save (offscreen), or a window must not exist before it knows its parent (Wayland).
void PrepareFirstShow(Form& form, float widthTwips, float heightTwips);

}  // namespace forms
