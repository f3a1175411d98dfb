#pragma once

#include <picpopup/Color.h>
#include <picpopup/Error.h>
#include <picpopup/Global.h>
#include <picpopup/PicPopupEvents.h>
#include <picpopup/Picture.h>

#include <QString>

#include <cstdint>
#include <memory>

class QIcon;
class QPixmap;
class QPoint;

namespace picpopup {

class PicPopupPrivate;

// A popup menu with icons: rows of an icon and a caption, and separators, in a borderless
// top-level window. Build the rows with AddItem, pop the menu up with ShowMenu, and receive what
// the user does through a PicPopupEvents receiver (BindEvents) or a PicPopupSignals adapter.
//
// Positions are in twips, 1/1440 inch: 15 twips to a logical pixel at 96 dpi; the QPoint
// overload of ShowMenu takes logical pixels instead. Nothing is created until the first call that needs the
// window, and the menu stays hidden until ShowMenu.
//
// Errors. A failing call throws picpopup::Error, whose Number() and Description() say why:
//   AddItem (every overload)  never throws: each failing step is skipped.
//   SetItem                   340 "Control array element 'n' doesn't exist" for an index with no
//                             row, 6 "Overflow" for one outside -32768..32767, 5 "Invalid
//                             procedure call or argument" while NbSpaceAfterCaption is negative,
//                             7 "Out of memory" while it is above 1048576; 364 after DestroyMenu.
//   ShowMenu                  364 after DestroyMenu; 6 for a QPoint beyond 32-bit twips.
//   HideMenu                  364 after DestroyMenu; 340 (or 6) while LastMenu names no row.
//   DestroyMenu, ShowOn, BindEvents, PreferXWayland   never throw (ShowOn with a handle that
//                             names no window of the program does nothing).
//   hWnd                      364 after DestroyMenu.
//   isVisible                 never throws.
// Inside the menu's events the menu catches what is thrown, its own failures and whatever
// leaves a receiver, and reports it as one warning of Qt's logging category "picpopup", under
// the event's name ("run-time error 340 in Click: Control array element '9' doesn't exist"),
// which a program routes with qInstallMessageHandler or silences with QT_LOGGING_RULES
// ("picpopup.warning=false"); nothing reaches Qt's event loop. A call made from an ordinary Qt slot, timer or event handler throws to that
// caller, and must not leave the slot: Qt's rule is that an exception leaving a slot it invoked
// is undefined behaviour (on Linux it ends the program: "terminate called after throwing an
// instance of 'picpopup::Error'", status 134). Guard such a call with try/catch (const
// picpopup::Error&) in the slot, or check first (a row index below the row count, no call after
// DestroyMenu).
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
// shown window to be placed by, it appears where the compositor puts it (said once, as a "picpopup" warning).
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
class PICPOPUP_EXPORT PicPopup {
public:
    // ---- Public variables -------------------------------------------------------------------
    // The highlighted row (0 when the menu is new): the row the pointer entered last; HideMenu and
    // AddItem set it to the last row.
    int32_t LastMenu;
    // Spaces after each caption, widening every row; 5 by default, read when a row is set.
    int32_t NbSpaceAfterCaption;
    // Caption colour and background of the highlighted row; system highlight colours by default.
    // A ColorValue is 0x00BBGGRR (RGB) or a system colour (sys::...). A value that names no
    // colour (NamesColor) makes the next row entry fail with "Invalid property value", reported
    // like any failure inside an event; the highlight stays where it was.
    ColorValue ForeColorOver;
    ColorValue BackColorOver;

    // ---- Methods ----------------------------------------------------------------------------
    // Adds a row at the bottom: the caption, with the icon (drawn in the row's 16 x 16 cell at
    // the left; a row without one leaves the cell empty) and a key that events give back as Tag.
    // While the menu is shown, the window grows to the new row (or separator) at once, where it
    // stands; a hidden menu is sized when it is next shown.
    // The caption "-" adds a separator instead (icon and key ignored); separators have no index.
    // Rows are numbered from 0 in the order they are added, separators not counted.
    void AddItem(const QString& Caption, const Picture& Icon = nullptr, const QString& Key = QString());
    // The same with a Qt icon or pixmap (a null one: no icon). A QIcon is rendered for the
    // 16 x 16 cell at the screen's device pixel ratio; a pixmap of another size is scaled to it.
    void AddItem(const QString& Caption, const QIcon& Icon, const QString& Key = QString());
    void AddItem(const QString& Caption, const QPixmap& Icon, const QString& Key = QString());
    // Changes row `index`'s caption and icon in place; the key stays as AddItem set it (`Key`
    // is ignored). The menu widens to the longest caption; it never narrows.
    void SetItem(int32_t index, const QString& Caption, const Picture& Icon = nullptr,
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

    // The native window id (an X11 window on xcb; SetWindowPos and ShowOn accept it). Creates the
    // window, hidden, if the menu has none yet.
    int32_t hWnd();
    // Whether the menu is on the screen; false before the window exists and after DestroyMenu.
    bool isVisible() const;

    // The variables above keep their values and the menu reads them each time it uses them, so
    // the owner may write them at any time.
    PicPopup();  // sets the variables, creates no window
    ~PicPopup();
    PicPopup(const PicPopup&) = delete;
    PicPopup& operator=(const PicPopup&) = delete;

private:
    friend class PicPopupPrivate;
    std::unique_ptr<PicPopupPrivate> d;
};

}  // namespace picpopup
