/*
 * Win32-style cursor and window calls carried out on FormWindow, with false for an unreadable
 * cursor or an unknown handle.
 */
#include "forms/DevicePlacement_p.h"
#include "forms/FormWindow_p.h"

#include <picpopup/forms/Application.h>
#include <picpopup/forms/NativeWindow.h>

namespace picpopup::forms {

bool GetCursorPos(CursorPoint& point)
{
    QPoint logical;
    QPoint device;
    // On failure the caller's point keeps its old values.
    if (!ReadCursor(logical, device))
        return false;
    point.x = logical.x();
    point.y = logical.y();
    point.device = device;
    return true;
}

bool SetWindowPos(int32_t hWnd, int32_t hWndInsertAfter, int32_t X, int32_t Y, int32_t cx, int32_t cy, uint32_t uFlags)
{
    FormWindow* w = Application::FromHandle(hWnd);
    if (!w)
        return false;
    // Any other hWndInsertAfter leaves the band as it is.
    if (hWndInsertAfter == HWND_TOPMOST)
        w->SetTopmost(true);
    else if (hWndInsertAfter == HWND_NOTOPMOST)
        w->SetTopmost(false);
    if (!(uFlags & SWP_NOMOVE))
        w->MoveOuter(QPoint(X, Y));
    if (!(uFlags & SWP_NOSIZE))
        w->ResizeOuter(QSize(cx, cy));
    // Hiding wins if both flags are set. Showing comes last, after the band, position and size are
    // applied.
    if (uFlags & SWP_HIDEWINDOW)
        w->hide();
    else if (uFlags & SWP_SHOWWINDOW)
        w->ShowWindow(!(uFlags & SWP_NOACTIVATE));
    return true;
}

}  // namespace picpopup::forms
