#pragma once

#include <QString>
#include <cstdint>

// The receiver of a PicPopup's events: derive from it, override the events you want and bind the
// object with PicPopup::BindEvents. Every event has an empty default.
//
// Raising is synchronous: the menu calls the receiver and goes on when it returns, so a receiver
// sees the menu as it is at that moment and may call any of its methods, DestroyMenu included.
// What a receiver writes into a by-reference argument is not read back.
//
// index is the row's number among the rows that are not separators, from 0 in the order AddItem
// built them; Tag is the Key given to AddItem for that row (empty if none). Button: 1 left,
// 2 right, 4 middle. Shift: 1 Shift, 2 Ctrl, 4 Alt, added together.
class PicPopupEvents {
public:
    virtual ~PicPopupEvents() = default;

    // A row was clicked. The menu is hidden before this is raised; Closed is not raised.
    virtual void Click(int32_t index, QString& Tag) { (void)index, (void)Tag; }
    // HideMenu ran, or the menu lost the focus and hid itself. Not raised again by a HideMenu
    // called from inside Closed.
    virtual void Closed() {}
    // A mouse button went down or up over the row's caption or strip (not over its icon).
    virtual void MouseDown(int32_t index, QString& Tag, int16_t& Button, int16_t& Shift)
    {
        (void)index, (void)Tag, (void)Button, (void)Shift;
    }
    virtual void MouseUp(int32_t index, QString& Tag, int16_t& Button, int16_t& Shift)
    {
        (void)index, (void)Tag, (void)Button, (void)Shift;
    }
    // The pointer entered a row other than the highlighted one; raised before it is highlighted.
    virtual void MouseMove(int32_t index, QString& Tag) { (void)index, (void)Tag; }
};
