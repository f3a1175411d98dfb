#pragma once

#include <QMargins>

#include <cstdint>
#include <functional>

class QWidget;

namespace picpopup::forms {

// The few X11 requests the layer makes itself, on Qt's own connection. Off X11 each does
// nothing and reports failure.

// The window that holds the X input focus (0 for none, 1 for PointerRoot); 0 off X11.
uint32_t XInputFocus();

// XInputFocus in two halves, so that nobody waits for the server in between: Ask sends the
// request (in order with Qt's own) and Answer reads its reply, the focus as it was when asked.
// Every Ask is answered once, or forgotten. 0 off X11.
unsigned XInputFocusAsk();
uint32_t XInputFocusAnswer(unsigned request);
void XInputFocusForget(unsigned request);

// Gives the X input focus to the window, as it had it before. Returns false, and changes
// nothing, when the window is gone or cannot take the focus (unmapped).
bool SetXInputFocus(uint32_t window);

// Asks the window manager for the frame it will put around the (not yet mapped) window, and
// waits for its answer up to a short deadline. False where the window manager does not offer
// the request or does not answer.
bool RequestFrameExtents(QWidget& window, QMargins& extents);

// Writes on an override-redirect window the frame extents no window manager will write there:
// none. Qt asks a top-level window's frame again after each move, and without the property it
// walks the window tree for it: four round trips to the server between a moved menu's press and
// its paint, instead of one.
void DeclareNoFrame(QWidget& window);

// Calls back, from the event loop, when a window of the program that holds the X focus loses
// it to a keyboard grab of another client: a key of the window manager (Alt+Tab, Alt+F4), which
// Qt does not report as a focus change. Installed once; a later call replaces the callback.
void WatchKeyboardGrabs(std::function<void(uint32_t window)> onGrab);

}  // namespace picpopup::forms
