#include "forms/FormWindow_p.h"
#include "forms/PointerGrab_p.h"
#include "forms/PopupFocus_p.h"
#include "forms/PressRelay_p.h"
#include "forms/Session_p.h"
#include "forms/WaylandExit_p.h"
#include "forms/X11Hints_p.h"

#include <picpopup/forms/Application.h>
#include <picpopup/forms/WaylandPopup.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

namespace picpopup::forms {

PopupFocus::PopupFocus(FormWindow& window) : window_(window)
{
    // A Wayland popup's owner is the window the last press or key went to, and its grab needs
    // one; a program that quits from the popup's input settles with the compositor as it ends.
    if (OnWayland()) {
        FollowWaylandInput();
        SettleWaylandAtExit();
    }
}

PopupFocus::~PopupFocus()
{
    delete grabRetry_;
    XInputFocusForget(focusAsked_);
}

bool PopupFocus::Activating()
{
    if (OnWayland())
        return false;
    if (!window_.isActiveWindow()) {
        // Asked now and read when the focus goes back: the show does not wait for the answer.
        ReadFocusBefore();
        focusAsked_ = XInputFocusAsk();
        askedFor_ = static_cast<uint32_t>(window_.winId());
    }
    return true;
}

void PopupFocus::ReadFocusBefore()
{
    if (focusAsked_ == 0)
        return;
    const uint32_t focus = XInputFocusAnswer(focusAsked_);
    focusAsked_ = 0;
    if (focus != askedFor_)
        focusBefore_ = focus;
}

void PopupFocus::Showing()
{
    if (OnWayland())
        PrepareWaylandPopup(window_);
}

void PopupFocus::Shown()
{
    if (OnWayland())
        WaylandPopupShown(window_);
}

bool PopupFocus::IsCloseKey(const QKeyEvent& e)
{
    return e.key() == Qt::Key_F4 && (e.modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
}

void PopupFocus::ActivationChanged()
{
    if (window_.isActiveWindow())
        TakeGrab();
    else
        ReleaseGrab();
}

void PopupFocus::Hiding()
{
    ReleaseGrab();
    GiveFocusBack();
}

// While a popup holds the focus it grabs the pointer, so that it sees a press anywhere on the
// screen: window managers do not all move the focus away from it on a click elsewhere (a click
// on the desktop under some of them moves nothing). The keyboard stays free for the window
// manager's keys.
void PopupFocus::TakeGrab()
{
    // A Wayland popup has the compositor's grab, which sees a press outside it; with Qt's own
    // on top, the popup lost the pointer's motion now and then (1 run in 8 of the Wayland test).
    QWindow* handle = window_.windowHandle();
    if (grabbing_ || !window_.isVisible() || !handle || OnWayland())
        return;
    // Qt takes a grab that another client's grab refused for granted: the popup asks first.
    grabbing_ = PointerGrabFree() && handle->setMouseGrabEnabled(true);
    if (!grabbing_ && QGuiApplication::platformName() == QLatin1String("xcb")) {
        // Another client holds the pointer (a drag, a tool's grab): the popup sees no motion
        // until it lets go, so it tries again on its own, as long as it holds the focus. (Off
        // X11 a grab may not exist at all.)
        if (!grabRetry_) {
            grabRetry_ = new QTimer;
            grabRetry_->setSingleShot(true);
            grabRetry_->setInterval(50);
            QObject::connect(grabRetry_, &QTimer::timeout, grabRetry_, [this] {
                if (window_.isActiveWindow())
                    TakeGrab();
            });
        }
        grabRetry_->start();
    }
    // A key of the window manager grabs the keyboard from the focused popup and may move the
    // focus nowhere (the window manager does not know the popup had it): that too is the
    // popup's loss of the focus.
    if (bool& watching = Session::Get().watchingKeyboardGrabs; !watching) {
        watching = true;
        WatchKeyboardGrabs([](uint32_t window) {
            for (FormWindow* w : Application::Windows()) {
                PopupFocus* focus = w->Popup();
                if (focus && focus->grabbing_ && w->internalWinId() == window) {
                    focus->LoseFocus();
                    return;
                }
            }
        });
    }
}

void PopupFocus::ReleaseGrab()
{
    if (!grabbing_)
        return;
    grabbing_ = false;
    if (QWindow* handle = window_.windowHandle())
        handle->setMouseGrabEnabled(false);
}

// A focused popup that goes away gives the X focus back to the window that had it: with no
// window manager looking after it, the focus would otherwise fall to the root window.
bool PopupFocus::GiveFocusBack()
{
    ReadFocusBefore();
    const uint32_t before = focusBefore_;
    focusBefore_ = 0;
    if (before == 0 || !window_.isActiveWindow() || !window_.testAttribute(Qt::WA_WState_Created))
        return false;
    // Only while the focus is still ours: a popup that lost it to another program leaves it there.
    return XInputFocus() == static_cast<uint32_t>(window_.winId()) && SetXInputFocus(before);
}

bool PopupFocus::PressOutside(const QMouseEvent& e)
{
    if (!grabbing_ || window_.rect().contains(e.position().toPoint()))
        return false;
    LoseFocus();
    RelayPress(window_.windowHandle(), e);
    return true;
}

// The press that ends a focused popup goes on only to a window of the program under it (see
// RelayPress): over another program or the desktop it closes the menu and does nothing else.
void PopupFocus::LoseFocus()
{
    ReleaseGrab();
    if (!window_.Owner() || !window_.isActiveWindow())
        return;
    QWidget* focused = window_.focusWidget();
    if (focused && focused->hasFocus()) {
        // The control that holds the focus loses it, and its LostFocus decides what happens.
        focused->clearFocus();
        return;
    }
    // A popup that holds the focus itself loses it for real, and its deactivation runs its
    // LostFocus once; where the focus cannot go back, it runs now.
    if (GiveFocusBack())
        return;
    window_.RaiseLostFocus();
}

}  // namespace picpopup::forms
