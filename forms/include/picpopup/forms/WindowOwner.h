#pragma once

#include <cstdint>

namespace picpopup::forms {

// What a form's window tells the form that owns it. The window knows its owner only through
// this, so the window does not depend on the form's class.
class WindowOwner {
public:
    // The window's size changed: raised once for each change, by whichever route it came.
    virtual void WindowResized() = 0;
    // The window lost the focus it held itself (it has no control that can take it).
    virtual void WindowLostFocus() = 0;
    // A press on the client surface that no windowless control took; X, Y in twips.
    virtual void WindowMouseDown(int16_t button, int16_t shift, float x, float y) = 0;
    // A key pressed in the window, before the control with the focus sees it (a key preview);
    // a key code set to 0 is taken, and the control never sees it.
    virtual void WindowKeyDown(int16_t& keyCode, int16_t shift) = 0;
    // The window manager or the program asks to close the window.
    virtual void WindowCloseRequested() = 0;
    // The same for a window that offers no way to close it (no control box): it is to hide.
    virtual void WindowHideRequested() = 0;
    // The window's controls are about to be painted, hit-tested or read: any layout the owner
    // put off is done now.
    virtual void WindowSettle() = 0;

protected:
    ~WindowOwner() = default;
};

}  // namespace picpopup::forms
