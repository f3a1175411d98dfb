#pragma once

#include <picpopup/PicPopupEvents.h>

#include <picpopup/forms/AccessibleSource.h>
#include <picpopup/forms/Color.h>
#include <picpopup/forms/Form.h>
#include <picpopup/forms/Picture.h>

#include <QString>
#include <cstdint>
#include <memory>

class QIcon;
class QPixmap;
class QPoint;

// A popup menu with icons: rows of an icon and a caption, and separators, in a borderless
// top-level window. Build the rows with AddItem, pop the menu up with ShowMenu, and receive what
// the user does through a PicPopupEvents receiver (BindEvents) or a PicPopupSignals adapter.
//
// Positions are in twips, 1/1440 inch: 15 twips to a logical pixel at 96 dpi
// (forms::Screen::TwipsPerPixelX()). Nothing is created until the first call that needs the
// window, and the menu stays hidden until ShowMenu.
//
// Errors. A failing call throws forms::Error, whose Number() and Description() say why:
//   AddItem (every overload)  never throws: each failing step is skipped.
//   SetItem                   340 "Control array element 'n' doesn't exist" for an index with no
//                             row, 6 "Overflow" for one outside -32768..32767, 5 "Invalid
//                             procedure call or argument" while NbSpaceAfterCaption is negative,
//                             7 "Out of memory" while it is above 1048576; 364 after DestroyMenu.
//   ShowMenu                  364 after DestroyMenu; 6 for a QPoint beyond 32-bit twips.
//   HideMenu                  364 after DestroyMenu; 340 (or 6) while LastMenu names no row.
//   DestroyMenu, ShowOn, BindEvents, PreferXWayland   never throw (ShowOn with a handle that
//                             names no window of the program does nothing).
//   the forms::Form members (Visible, hWnd, Left, Top, ...)   364 after DestroyMenu.
// Inside the menu's events the menu catches what is thrown, its own failures and whatever
// leaves a receiver, and writes one line to stderr under the event's name
// ("run-time error 340 in Click: Control array element '9' doesn't exist"); nothing reaches
// Qt's event loop. A call made from an ordinary Qt slot, timer or event handler throws to that
// caller, and must not leave the slot: Qt's rule is that an exception leaving a slot it invoked
// is undefined behaviour (on Linux it ends the program: "terminate called after throwing an
// instance of 'forms::Error'", status 134). Guard such a call with try/catch (const
// forms::Error&) in the slot, or check first (IsLoaded(), a row index below the row count).
//
// At the screen's edges: ShowMenu puts the menu's corner where it is asked and no further; the
// menu is not moved back onto the screen, so near the right or bottom edge (or on a point off
// every screen) it is cut off there. Positions are limited to X11's -32768..32767 pixels. A
// menu taller (or wider) than the screen is as tall as the virtual screen at most and its
// further rows are cut off: there is no scrolling. Rows past the edge still take the keys
// (Down, End) but cannot be seen.
//
// Wayland: on Qt's wayland platform the menu is a popup of its owner window (the shown window of
// the program that the last press or key went to), placed relative to it: ShowMenu() at the
// cursor, ShowMenu(Left, Top) at that point of the owner as Qt's coordinates for it say
// (Left/Top of a form, mapToGlobal). It has the keyboard as soon as it shows, and a press
// anywhere outside it takes it down quietly (no Closed), whether a row was entered or not. Show it
// while the program handles a press or a key: the compositor grants a popup only then. With no
// shown window to be placed by, it appears where the compositor puts it (said once on stderr).
//
// Shown in answer to a key (ShowMenu called while the program handles a key press: its own
// shortcut or key handler, the context-menu key, a menu bar entry chosen with the keyboard), the
// menu takes the focus at once and highlights its first row, as a QMenu opened from the keyboard
// does; shown otherwise (a pointer press, a timer, no input at all) it takes the focus only when
// the pointer enters a row. With a screen reader that listens to the keyboard, Qt delivers each
// key once more after the reader has seen it; that delivery counts as the key.
//
// The keyboard, while the menu has the focus:
//   Up, Down     the previous or next row (separators are no rows; from the last row Down goes
//                to the first, from the first Up to the last); as entering that row with the
//                pointer does, but without a MouseMove event
//   Home, End    the first or the last row, likewise
//   Return, Space  a click on the highlighted row: the menu hides, then Click is raised
//   Escape       HideMenu: the menu hides and Closed is raised
// Screen readers see the window as a popup menu, each row as a menu item named after its
// caption (the highlighted one focused), each separator as a separator; a row's press action
// clicks it.
class PicPopup : public forms::Form, public forms::AccessibleSource {
public:
    // ---- Public variables -------------------------------------------------------------------
    // The highlighted row (0 when the menu is new): the row the pointer entered last; HideMenu and
    // AddItem set it to the last row.
    int32_t LastMenu;
    // Spaces after each caption, widening every row; 5 by default, read when a row is set.
    int32_t NbSpaceAfterCaption;
    // Caption colour and background of the highlighted row; system highlight colours by default.
    // A forms::ColorValue is 0x00BBGGRR (forms::RGB) or a system colour (forms::sys::...). A value
    // that names no colour (forms::NamesColor) makes the next row entry fail with "Invalid
    // property value", reported like any failure inside an event; the highlight stays where it was.
    forms::ColorValue ForeColorOver;
    forms::ColorValue BackColorOver;

    // ---- Methods ----------------------------------------------------------------------------
    // Adds a row at the bottom: the caption, with the icon (drawn in the row's 16 x 16 cell at
    // the left; a row without one leaves the cell empty) and a key that events give back as Tag.
    // While the menu is shown, the window grows to the new row (or separator) at once, where it
    // stands; a hidden menu is sized when it is next shown.
    // The caption "-" adds a separator instead (icon and key ignored); separators have no index.
    // Rows are numbered from 0 in the order they are added, separators not counted.
    void AddItem(const QString& Caption, const forms::Picture& Icon = nullptr, const QString& Key = QString());
    // The same with a Qt icon or pixmap (a null one: no icon). A QIcon is rendered for the
    // 16 x 16 cell at the screen's device pixel ratio; a pixmap of another size is scaled to it.
    void AddItem(const QString& Caption, const QIcon& Icon, const QString& Key = QString());
    void AddItem(const QString& Caption, const QPixmap& Icon, const QString& Key = QString());
    // Changes row `index`'s caption and icon in place; the key stays as AddItem set it (`Key`
    // is ignored). The menu widens to the longest caption; it never narrows.
    void SetItem(int32_t index, const QString& Caption, const forms::Picture& Icon = nullptr,
                 const QString& Key = QString());
    void SetItem(int32_t index, const QString& Caption, const QIcon& Icon, const QString& Key = QString());
    void SetItem(int32_t index, const QString& Caption, const QPixmap& Icon, const QString& Key = QString());
    // Destroys the window and every row. The object stays, unloaded for good: later calls fail
    // with error 364 instead of building a new window. Raises no event (Hidden if it was shown).
    void DestroyMenu();
    // Sizes the window to its rows and shows it, in front of other windows, with its top-left
    // corner at (Left, Top) in screen twips; Left = -1 puts it at the mouse cursor (Top is then
    // ignored). While a row is highlighted the menu holds the focus; losing it hides the menu
    // without an event (Closed comes only from HideMenu). In answer to a key it takes the focus
    // on its first row (see above). See also "At the screen's edges" above.
    void ShowMenu(int32_t Left = -1, int32_t Top = -1);
    // The same at a global position in logical pixels (QCursor::pos(), mapToGlobal()).
    void ShowMenu(const QPoint& globalPos);
    // Hides the menu, takes the highlight off, and raises Closed (Hidden first, if it was shown).
    void HideMenu();
    // Shows the window whose handle is FormHWND (this menu's: hWnd()) where it is, without
    // activating it, in the topmost band if TopMost is non-zero, else in the normal band.
    void ShowOn(const int32_t& FormHWND, int16_t TopMost);

    // Events (Click, Closed, MouseDown, MouseUp, MouseMove, and the addition Hidden) go to one
    // receiver, raised synchronously; null (the default) drops them. A receiver that is
    // destroyed is unbound by that (PicPopupEvents.h, "Lifetime").
    void BindEvents(PicPopupEvents* receiver);

    // Call before creating the QApplication: in a Wayland session where XWayland is available,
    // selects Qt's X11 platform for the whole program. Not needed for the menu to work on Wayland
    // (see above); use it for the X11 behaviour there: a menu at any screen position, shown from
    // no input at all, that stays up on a press outside until a row was entered. Does nothing if
    // QT_QPA_PLATFORM is set or there is no X display.
    static void PreferXWayland();

    PicPopup();  // the window's Initialize: sets the variables, creates no window
    ~PicPopup() override;

    // The window's controls; defined in the private header, for the library and its tests.
    struct Controls;

protected:
    forms::FormDesign Design() const override;
    std::unique_ptr<forms::ControlSet> CreateControls(const forms::Surface& surface) override;
    void Form_Resize() override;
    void Form_LostFocus() override;
    void Form_HideRequested() override;

    forms::AccessibleRole AccessibleWindowRole() const override { return forms::AccessibleRole::PopupMenu; }
    int32_t AccessibleCount() override;
    const forms::Control* AccessibleChild(int32_t position) override;
    int32_t AccessiblePosition(const forms::Control& control) override;
    forms::AccessibleNode AccessibleDescribe(const forms::Control& control) override;
    void AccessiblePress(const forms::Control& control) override;
    const forms::Control* AccessibleFocus() override;

private:
    friend class PicPopupPrivate;

    // Every use of a control goes through here, so the first one loads the window.
    Controls& ui();

    void Text1_LostFocus();
    void Text1_KeyDown(int16_t& KeyCode, int16_t Shift);
    void RowEntered(int32_t index);
    // What entering a row does after its MouseMove event: the highlight, the frame, the focus.
    void HighlightRow(int32_t index);
    // The focus and the first row's highlight, for a menu shown in answer to a key.
    void TakeKeyboard();
    void SizeRowsAndWidth();
    // A shown menu grows to a row or separator just added; a hidden one is sized at its show.
    void GrowToNewEntry(const forms::Control& entry);
    // The visible row `step` rows from `from`, wrapping around; -1 when there is none.
    int32_t RowFrom(int32_t from, int32_t step);
    void RowClicked(int32_t index);
    void RaiseMouseDown(int32_t index, int16_t Button, int16_t Shift);
    void RaiseMouseUp(int32_t index, int16_t Button, int16_t Shift);
    // Readies the rows and the window, while the program is idle, for the first show.
    void PrepareFirstShow();
    void SizeRows(bool fixed);
    // The row's caption and strip back in the window's own colours.
    void RestoreRowColours(int32_t row);
    // The highlight off the row LastMenu names, and the raised frame hidden; LastMenu stays.
    void ClearHighlight();
    // The raised frame around row `index`'s icon, or hidden for a row without an icon cell.
    void PlaceFrame(int32_t index);
    void HideFrame();
    // Calls the bound receiver, if it still exists. What the receiver throws ends its call, not
    // the menu's step: it is reported under `event`, the event's name. A receiver may delete the
    // menu (an owner may do that in any event): the result says whether this object still
    // exists, and nothing of it may be touched after a false.
    template <class Call>
    bool CallReceiver(const char* event, Call&& call)
    {
        const std::shared_ptr<const bool> alive = alive_;
        if (PicPopupEvents* receiver = Receiver()) {
            try {
                call(*receiver);
            } catch (...) {
                ReceiverFailed(event);
            }
        }
        return *alive;
    }
    // The bound receiver, or null once it has been destroyed.
    PicPopupEvents* Receiver();
    // Reports the exception being handled; call from inside a catch block.
    static void ReceiverFailed(const char* event) noexcept;
    // Hides the window; true if it was shown, and so owes its receiver Hidden.
    bool HideWindow();
    // Hidden, if wasShown; false if the receiver deleted the menu.
    bool RaiseHidden(bool wasShown);

    int32_t MaxWidth;
    int32_t NextTop;
    int32_t NbItem;
    int32_t NbSeparator;
    PicPopupEvents* events_ = nullptr;
    std::weak_ptr<const void> eventsLife_;  // expires with the receiver
    bool raisingClosed_ = false;
    bool hiding_ = false;  // inside HideWindow: the text box's focus loss there adds nothing
    bool highlighted_ = false;  // the row LastMenu names shows the highlight
    bool focusTaken_ = false;   // a row took the focus since the menu was last shown

    // Rows and separators in reading order, for assistive technologies.
    int32_t FirstSeparator();
    int32_t RowsAbove(float top);
    int32_t SeparatorsAbove(float top);
    int32_t SeparatorPosition(int32_t j);
    int32_t RowPosition(int32_t i);
    // The row or separator `control` belongs to: its index, or -1.
    int32_t RowOf(const forms::Control& control);
    int32_t SeparatorOf(const forms::Control& control);
    // True while this object exists; shared with every receiver call in progress.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
