#pragma once

#include <QSizeF>

#include <functional>

namespace picpopup::forms {

class Form;

// Readies a popup form for its first show while the program is idle. Once the event loop next
// runs, if the form's window is still hidden: `ready` does the form's own preparation and returns
// the window's outer size at its show, in twips; the window then gets its native window and a
// backing store of that size. A new window's first show otherwise waits for the X server to
// create the window and share a new image segment with the program, between the user's press
// and the menu's pixels. Asked once per row while a menu is built, it runs once. On the xcb
// platform only: elsewhere there is no such wait to save (offscreen), or a window must not exist
// before it knows its parent (Wayland).
void PrepareFirstShow(Form& form, std::function<QSizeF()> ready);

}  // namespace picpopup::forms
