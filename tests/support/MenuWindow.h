#pragma once

// The Qt widgets behind a menu, for tests that send real mouse events to it.
#include "forms/FormWindow_p.h"
#include "popup_menu/PicPopup_p.h"

#include <picpopup/PicPopup.h>
#include <picpopup/forms/Application.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace sample {

// The menu's top-level window, or null when it is not loaded; looking does not load it.
inline QWidget* MenuTopLevel(picpopup::PicPopup& m)
{
    picpopup::forms::Form& form = picpopup::PicPopupPrivate::get(m);
    return form.IsLoaded() ? picpopup::forms::Application::FromHandle(form.hWnd()) : nullptr;
}

// The client surface that paints the rows and takes the pointer, at (3, 3) inside the frame.
inline QWidget* MenuClient(picpopup::forms::Form& form)
{
    picpopup::forms::FormWindow* w = form.IsLoaded() ? picpopup::forms::Application::FromHandle(form.hWnd()) : nullptr;
    return w ? &w->Client() : nullptr;
}
inline QWidget* MenuClient(picpopup::PicPopup& m) { return MenuClient(picpopup::PicPopupPrivate::get(m)); }

// A pointer event sent straight to the widget, as the window system delivers it: it reaches a
// hidden widget just the same, warps no pointer (a warp makes Weston's Xwayland crash), and keeps
// the local point as given, where QTest maps it through the window's global position, which the
// offscreen platform rounds differently from the widget at 1.25. A move carries no button; a
// press or a double click holds its button.
inline void SendMouse(QWidget* w, QEvent::Type type, const QPoint& p, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
                                      ? Qt::MouseButtons(button) : Qt::MouseButtons();
    QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), type == QEvent::MouseMove ? Qt::NoButton : button,
                  held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

}  // namespace sample
