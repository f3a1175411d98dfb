#pragma once

#include <cstdint>

class QKeyEvent;
class QMouseEvent;
class QTimer;

namespace picpopup::forms {

class FormWindow;

// A popup's hold on the focus. No window manager looks after an override-redirect window, so the
// popup does what one would: while it holds the focus it grabs the pointer, to see a press
// anywhere on the screen; it takes a key of the window manager that grabs the keyboard from it
// as a loss of the focus; and when it hides it gives the X focus back to the window that had it.
// The popup's FormWindow owns it and tells it of the window's activation and hiding.
class PopupFocus {
public:
    explicit PopupFocus(FormWindow& window);
    ~PopupFocus();
    PopupFocus(const PopupFocus&) = delete;
    PopupFocus& operator=(const PopupFocus&) = delete;

    // Before the window asks for activation: remembers which X window has the focus now. False
    // where the popup must not ask: a Wayland popup has the keyboard through the compositor's
    // grab, and no way to ask for more.
    bool Activating();
    // Before and after the hidden window shows. On Wayland the popup's grab and owner are set
    // before, and the grab gives it the keyboard, so it focuses its first control after.
    void Showing();
    void Shown();
    // Qt's ActivationChange: the grab comes with the focus and goes with it.
    void ActivationChanged();
    // The window is about to hide: lets go of the pointer and gives the focus back.
    void Hiding();

    // Window managers that bind Alt+F4 on the windows they manage (metacity) never see it on a
    // focused popup: the key reaches the popup itself, which takes it as the close request it is.
    static bool IsCloseKey(const QKeyEvent& e);

    bool Grabbing() const { return grabbing_; }
    // Takes the pointer grab of a focused popup (again, if an earlier attempt failed).
    void TakeGrab();
    void ReleaseGrab();

    // A press the grab brought from outside the window: the popup loses the focus, and the press
    // goes on to the window of the program under it, if any. False for a press inside.
    bool PressOutside(const QMouseEvent& e);
    // A focused popup's loss of the focus that the window system does not report as one: a press
    // outside the window, seen through the grab, or a key of the window manager.
    void LoseFocus();

private:
    // Gives the X focus back to the window that had it before the popup; true if it did.
    bool GiveFocusBack();
    // Reads the answer to the focus question Activating asked, if any.
    void ReadFocusBefore();

    FormWindow& window_;
    bool grabbing_ = false;
    QTimer* grabRetry_ = nullptr;  // tries the grab again while another client holds one
    uint32_t focusBefore_ = 0;     // X window that had the focus before the popup took it
    // Activating's question to the server, not read yet (0 for none), and the popup's X window then.
    unsigned focusAsked_ = 0;
    uint32_t askedFor_ = 0;
};

}  // namespace picpopup::forms
