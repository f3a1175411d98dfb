#pragma once

// The Qt widgets behind a menu, for tests that send real mouse events to it.
#include <picpopup/PicPopup.h>

#include "forms/Application_p.h"
#include "forms/FormWindow_p.h"

#include <QWidget>

namespace sample {

// The menu's top-level window, or null when it is not loaded; looking does not load it.
inline QWidget* MenuTopLevel(PicPopup& m)
{
    return m.IsLoaded() ? forms::Application::FromHandle(m.hWnd()) : nullptr;
}

// The client surface that paints the rows and takes the pointer, at (3, 3) inside the frame.
inline QWidget* MenuClient(PicPopup& m)
{
    forms::FormWindow* w = m.IsLoaded() ? forms::Application::FromHandle(m.hWnd()) : nullptr;
    return w ? &w->Client() : nullptr;
}

}  // namespace sample
