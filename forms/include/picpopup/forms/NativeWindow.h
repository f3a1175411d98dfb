#pragma once

#include <QPoint>

#include <cstdint>
#include <optional>

namespace picpopup::forms {

// Window-system calls the menu makes directly, with the effects it relies on.

struct CursorPoint {
    int32_t x = 0;
    int32_t y = 0;
    // The device pixel the cursor is on, in the window system's coordinates, once read. At a
    // scale factor above 1 a logical pixel spans several device pixels; a window placed at the
    // cursor (Form::MoveToCursor) goes on exactly this one.
    std::optional<QPoint> device;
};

// The cursor position in screen (logical) pixels, and its device pixel. Returns false, leaving
// the point as it was, when there is no cursor to read.
bool GetCursorPos(CursorPoint& point);

inline constexpr int32_t HWND_TOPMOST = -1;
inline constexpr int32_t HWND_NOTOPMOST = -2;
inline constexpr uint32_t SWP_NOSIZE = 0x0001;
inline constexpr uint32_t SWP_NOMOVE = 0x0002;
inline constexpr uint32_t SWP_NOACTIVATE = 0x0010;
inline constexpr uint32_t SWP_SHOWWINDOW = 0x0040;
inline constexpr uint32_t SWP_HIDEWINDOW = 0x0080;

// Moves, sizes, shows or hides the window of one of the program's forms, and puts it in the
// topmost band (HWND_TOPMOST) or the normal band (HWND_NOTOPMOST); any other insert-after value
// leaves the band alone. A handle that names no window of the program does nothing and returns
// false. With SWP_NOACTIVATE a shown window is not activated: the focus stays where it was.
bool SetWindowPos(int32_t hWnd, int32_t hWndInsertAfter, int32_t X, int32_t Y, int32_t cx, int32_t cy,
                  uint32_t uFlags);

}  // namespace picpopup::forms
