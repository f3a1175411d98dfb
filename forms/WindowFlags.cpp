#include "forms/WindowFlags_p.h"
#include "forms/X11Hints_p.h"

#include <picpopup/forms/WaylandPopup.h>

#include <QWidget>
#include <QWindow>

namespace picpopup::forms {

bool IsPopupDesign(const FormDesign& d)
{
    return (d.border == BorderStyle::None || d.border == BorderStyle::FixedDialog) && d.caption.isEmpty() &&
           !d.controlBox && !d.showInTaskbar;
}

Qt::WindowFlags FlagsFor(const FormDesign& d)
{
    // A tool window to Qt (kept out of what Qt counts as the program's main windows); to X the
    // popup menu type comes first. Wayland has popups of their own (WaylandPopup.cpp).
    if (IsPopupDesign(d))
        return OnWayland() ? WaylandPopupFlags() : Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint;
    Qt::WindowFlags f = d.showInTaskbar ? Qt::Window : Qt::Tool;
    switch (d.border) {
    case BorderStyle::None:
    case BorderStyle::FixedDialog:
        if (d.caption.isEmpty() && !d.controlBox)
            return f | Qt::FramelessWindowHint;
        f |= Qt::WindowTitleHint;
        break;
    case BorderStyle::FixedSingle:
        f |= Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
        break;
    case BorderStyle::Sizable:
        f |= Qt::WindowTitleHint;
        break;
    }
    if (d.controlBox) {
        f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (d.minButton) f |= Qt::WindowMinimizeButtonHint;
        if (d.maxButton && d.border == BorderStyle::Sizable) f |= Qt::WindowMaximizeButtonHint;
    }
    return f | Qt::CustomizeWindowHint;
}

void SetPopupMenuType(QWidget& window)
{
    if (window.testAttribute(Qt::WA_X11NetWmWindowTypePopupMenu))
        return;
    // Qt writes the type on a native window that exists, before the window is first mapped.
    window.winId();
    window.setAttribute(Qt::WA_X11NetWmWindowTypePopupMenu);
    DeclareNoFrame(window);
}

void SetStaysOnTop(QWidget& window, bool topmost)
{
    const Qt::WindowFlags flags = window.windowFlags();
    if (bool(flags & Qt::WindowStaysOnTopHint) == topmost)
        return;
    const Qt::WindowFlags wanted = topmost ? (flags | Qt::WindowStaysOnTopHint) : (flags & ~Qt::WindowStaysOnTopHint);
    if (!window.testAttribute(Qt::WA_WState_Created) || !window.windowHandle()) {
        // No native window yet: nothing to lose.
        window.setWindowFlags(wanted);
        return;
    }
    // setWindowFlags would recreate the native window (a new X id, a lost pointer grab). Told to
    // the QWindow, the change goes to the live window: the window manager's _NET_WM_STATE
    // request while it is mapped, the state property before it maps.
    window.overrideWindowFlags(wanted);
    window.windowHandle()->setFlags(wanted);
}

}  // namespace picpopup::forms
