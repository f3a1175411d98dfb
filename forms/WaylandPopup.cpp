#include "forms/FormWindow_p.h"
#include "forms/Session_p.h"

#include <picpopup/forms/Application.h>
#include <picpopup/forms/Platform.h>
#include <picpopup/forms/WaylandPopup.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace picpopup::forms {

// Notes the window the last press or key went to, as the compositor delivered it, and whether
// the program has had a press or key at all.
class InputFollower : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            if (watched->isWindowType()) {
                Session::Get().lastInput = static_cast<QWindow*>(watched);
                Session::Get().hadInput = true;
            }
            break;
        default: break;
        }
        return false;
    }
};

namespace {

// A window that can own the popup: shown, not the popup itself, and not one of its own popups
// that went away.
bool CanOwn(const QWindow* w, const QWindow* popup)
{
    return w && w != popup && w->isVisible() && w->transientParent() != popup;
}

QWindow* OwnerFor(const QWindow* popup)
{
    if (QWindow* last = Session::Get().lastInput; CanOwn(last, popup))
        return last;
    if (QWindow* focus = QGuiApplication::focusWindow(); CanOwn(focus, popup))
        return focus;
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (CanOwn(w, popup) && w->type() != Qt::Popup && w->type() != Qt::ToolTip)
            return w;
    return nullptr;
}

}  // namespace

bool OnWayland()
{
    return qApp && !PlatformPlacesWindows(PlatformName());
}

Qt::WindowFlags WaylandPopupFlags()
{
    return Qt::Popup | Qt::FramelessWindowHint;
}

void FollowWaylandInput()
{
    InputFollower*& follower = Session::Get().waylandInput;
    if (follower || !qApp)
        return;
    follower = new InputFollower;
    follower->setParent(qApp);
    qApp->installEventFilter(follower);
}

bool PrepareWaylandPopup(QWidget& popup)
{
    popup.winId();  // the QWindow, to give its parent to
    QWindow* handle = popup.windowHandle();
    if (!handle)
        return false;
    QWindow* owner = OwnerFor(handle);
    // A shown popup keeps the parent it was placed by.
    if (!popup.isVisible()) {
        handle->setTransientParent(owner);
        // A grabbing popup needs the serial of an input event, and Qt makes a popup without one a
        // window of its own, which the compositor places where it likes (sway centres it). Before
        // the program's first press or key, then, the menu is a popup that takes no grab: still
        // placed by its owner, but without the keyboard, and the compositor does not take it
        // down on a press outside it.
        const Qt::WindowType type = Session::Get().hadInput ? Qt::Popup : Qt::ToolTip;
        if (handle->type() != type)
            handle->setFlags(type | Qt::FramelessWindowHint);
    }
    return owner != nullptr;
}

bool PopupCanBePlaced(int32_t handle)
{
    if (!OnWayland())
        return true;
    FormWindow* w = Application::FromHandle(handle);
    return w && w->windowHandle() && OwnerFor(w->windowHandle()) != nullptr;
}

void WaylandPopupShown(QWidget& popup)
{
    if (popup.focusWidget())
        return;
    for (QWidget* w : popup.findChildren<QWidget*>()) {
        if (w->focusPolicy() != Qt::NoFocus && w->isEnabled()) {
            w->setFocus(Qt::PopupFocusReason);
            return;
        }
    }
}

}  // namespace picpopup::forms
