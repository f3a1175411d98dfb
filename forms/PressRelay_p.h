#pragma once

class QMouseEvent;
class QWindow;

namespace picpopup::forms {

// Passes on a press that a popup's pointer grab took from the window under the pointer, when that
// window is one of the program's own: the press reaches it after the popup has gone, as it would
// have without the popup (a right press on the owner's surface shows its menu again there, a
// button takes its click). A press over another program's window or over the desktop goes no
// further, as with the X11 toolkits' menus. The press goes in as the window system's own input,
// so the release reaches the same control.
void RelayPress(const QWindow* popup, const QMouseEvent& press);

}  // namespace picpopup::forms
