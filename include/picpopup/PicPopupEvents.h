#pragma once

#include <picpopup/Global.h>

#include <QString>

#include <cstdint>
#include <memory>

namespace picpopup {

// The receiver of a PicPopup's events: derive from it, override the events you want and bind the
// object with PicPopup::BindEvents. Every event has an empty default.
//
// Raising is synchronous: the menu calls the receiver and goes on when it returns, so a receiver
// sees the menu as it is at that moment and may call any of its methods, DestroyMenu included,
// and may delete the menu. What a receiver writes into a by-reference argument is not read back.
//
// Lifetime: a receiver may be destroyed while it is bound, also from inside one of its own events
// (delete, or deleteLater for a QObject): from the moment its PicPopupEvents part is destroyed,
// the menus it was bound to stop calling it, as if BindEvents(nullptr) had been called. Until
// then it is called as usual: a receiver whose destructor, members or later-listed bases can make
// the menu raise an event while they go unbinds itself first. A copy of a receiver is bound to
// nothing.
//
// Errors: an exception that leaves a receiver is caught where the menu called it, reported once
// (a warning of the logging category "picpopup", see PicPopup.h) under the event's name ("run-time error 340 in Click: ..." for a failing
// PicPopup call, "unexpected failure in Click: ..." for any other exception), and the menu goes
// on as if the receiver had returned. The rest of that receiver's call is skipped; nothing
// reaches Qt's event loop.
//
// index is the row's number among the rows that are not separators, from 0 in the order AddItem
// built them; Tag is the Key given to AddItem for that row (empty if none). Button: 1 left,
// 2 right, 4 middle. Shift: 1 Shift, 2 Ctrl, 4 Alt, added together.
class PICPOPUP_EXPORT PicPopupEvents {
public:
    PicPopupEvents() = default;
    // A copy is a receiver of its own, bound to no menu.
    PicPopupEvents(const PicPopupEvents&) {}
    PicPopupEvents& operator=(const PicPopupEvents&) { return *this; }
    virtual ~PicPopupEvents() = default;

    // A row was clicked. The menu is hidden before this is raised; Closed is not raised.
    virtual void Click(int32_t index, QString& Tag) { (void)index, (void)Tag; }
    // HideMenu ran: called by the program, or by the menu itself on Escape. Not raised when the
    // menu hides because it lost the focus (a press outside it, another window activated,
    // Alt+Tab, Alt+F4), nor after a click (Click is), nor by DestroyMenu. Not raised again by a
    // HideMenu called from inside Closed.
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

    // Not one of the menu's five events, an addition for Qt programs (QMenu::aboutToHide's
    // counterpart): the shown menu has left the screen, whatever the reason: a row clicked
    // (before Click), HideMenu or Escape (before Closed, once the highlight is off), the loss of
    // the focus, a close request, or DestroyMenu. Raised once per show; not when a hidden menu is
    // hidden again, nor when the PicPopup object itself is destroyed.
    virtual void Hidden() {}

private:
    friend class PicPopup;
    // The menus this receiver is bound to watch it through weak references: once it is gone,
    // they call it no more.
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

}  // namespace picpopup
