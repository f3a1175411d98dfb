#pragma once

#include <picpopup/forms/FormDesign.h>

#include <Qt>

class QWidget;

namespace picpopup::forms {

// A window without caption, frame of the window manager's, control box or taskbar entry is a
// popup: on X11 an override-redirect window, which no window manager manages, places, decorates,
// lists or lets the user minimise, and which is shown at once, where it asks.
bool IsPopupDesign(const FormDesign& design);

// The Qt window flags of a form's window, from its design.
Qt::WindowFlags FlagsFor(const FormDesign& design);

// Gives a popup's native window the window type of the X11 toolkits' menus, creating the native
// window if it does not exist yet (the type must be written before the window is first mapped).
void SetPopupMenuType(QWidget& window);

// Puts a managed window in the topmost band or takes it out, keeping its native window.
void SetStaysOnTop(QWidget& window, bool topmost);

}  // namespace picpopup::forms
