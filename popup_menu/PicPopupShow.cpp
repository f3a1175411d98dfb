// Showing, placing and hiding the menu window.
#include "PicPopupPlacement_p.h"
#include "PicPopup_p.h"
#include "RowLayout_p.h"

#include <picpopup/forms/Accessibility.h>
#include <picpopup/forms/Arith.h>
#include <picpopup/forms/FirstShow.h>
#include <picpopup/forms/KeyInput.h>
#include <picpopup/forms/NativeWindow.h>
#include <picpopup/forms/Platform.h>
#include <picpopup/forms/WaylandPopup.h>

namespace picpopup {

void PicPopupPrivate::ShowMenu(int32_t Left, int32_t Top)
{
    // A menu shown again holds no focus until a row takes it, whatever row is still highlighted.
    if (!Visible())
        focusTaken_ = false;
    setHeight(static_cast<float>(layout::WindowHeight(NextTop)));
    if (Left == -1) {
        forms::CursorPoint p;  // (0, 0) if the cursor cannot be read
        forms::GetCursorPos(p);
        MoveToCursor(p);
    } else {
        setLeft(static_cast<float>(Left));
        setTop(static_cast<float>(Top));
    }
    SizeRowsAndWidth();
    picpopup::WarnIfCannotPlace(forms::PlatformName(), forms::PopupCanBePlaced(hWnd()));
    ShowOn(hWnd(), -1);
    if (forms::AnsweringKey())
        TakeKeyboard();
}

// Every caption label the common width and height, then the window as wide as the rows.
void PicPopupPrivate::SizeRowsAndWidth()
{
    SizeRows(true);
    setWidth(static_cast<float>(layout::WindowWidth(MaxWidth)));
}

// A row or separator added while the menu is shown goes on the screen at once: the window grows
// to it as ShowMenu sizes it, where it stands, and a reader is told of the new child. (Otherwise
// the keys and a reader would reach a row no one can see.) Only the new row is sized now: when
// the common width changes (a row with an icon widens the menu by its column), the other rows
// are owed it, so that a menu built while shown costs one row per row added, not every row each
// time.
void PicPopupPrivate::GrowToNewEntry(const forms::Control& entry, int32_t row)
{
    if (!IsLoaded() || !Visible())
        return;
    setHeight(static_cast<float>(layout::WindowHeight(NextTop)));
    if (sizedWidth_ != MaxWidth)
        OweRows();
    if (row >= 0)
        SizeRow(ui(), row, true, sizedWidth_);
    setWidth(static_cast<float>(layout::WindowWidth(MaxWidth)));
    forms::NotifyAccessibleCreated(entry);
}

void PicPopupPrivate::OweRows()
{
    sizedWidth_ = MaxWidth;
    rowsOwed_ = true;
    // Row 0 is the model a new row is copied from, width included.
    SizeRow(ui(), 0, true, sizedWidth_);
    forms::OweSettle(ui().LBLmenu(0));
    CatchUpWhenIdle();
}

// What SizeRows(true) would have done when the rows were owed the width.
void PicPopupPrivate::SizeOwedRows()
{
    if (!rowsOwed_)
        return;
    rowsOwed_ = false;
    if (Controls* c = forms::LoadedControls(*this))
        SizeEveryRow(*c, true, sizedWidth_);
}

// A menu opened by a key is for the keyboard, as a QMenu opened so is: it takes the focus at
// once, on its first row, so that the arrows, Return and Escape work without the pointer.
void PicPopupPrivate::TakeKeyboard()
{
    const int32_t first = RowFrom(-1, 1);
    if (first >= 0)
        HighlightRow(first);
    else if (Visible())
        ui().Text1.SetFocus();  // no row to highlight: Escape still closes it
}

// Every row as wide as the widest and one row high. Fixed, the captions keep that size when they
// change, as they do once shown; unfixed they still fit their text, so that a longer caption
// given by SetItem widens the menu. Every row changes: they are repainted once, together.
void PicPopupPrivate::SizeRows(bool fixed)
{
    sizedWidth_ = kUnsized;
    rowsOwed_ = false;
    SizeEveryRow(ui(), fixed, MaxWidth);
    if (fixed)
        sizedWidth_ = MaxWidth;
}

void PicPopupPrivate::SizeEveryRow(Controls& c, bool fixed, int32_t width)
{
    const forms::RepaintOnce once(c.LBLmenu(0));
    const int32_t first = c.LBLmenu.LBound(), last = c.LBLmenu.UBound();
    // The captions in one pass and the strips in another: each array's elements lie side by
    // side, and going back and forth between the two arrays' memory, row by row, made the first
    // show of 32767 rows twice as slow. Only where every row has both labels (a row whose load
    // failed may lack one), so that a missing label stops the sizing where it always did.
    const bool whole = first == 0 && c.LBLmenu.Count() == last + 1 && c.LBLtop.UBound() == last &&
                       c.LBLtop.Count() == last + 1;
    if (!whole) {
        for (int32_t i = first; i <= last; ++i)
            SizeRow(c, i, fixed, width);
        return;
    }
    const auto w = static_cast<float>(width);  // what each caption's Width() reads once sized
    for (int32_t i = first; i <= last; ++i)
        SizeCaption(c.LBLmenu(i), fixed, w);
    for (int32_t i = first; i <= last; ++i)
        c.LBLtop(i).setWidth(w);
}

void PicPopupPrivate::SizeRow(Controls& c, int32_t i, bool fixed, int32_t width)
{
    forms::Label& caption = c.LBLmenu(i);
    SizeCaption(caption, fixed, static_cast<float>(width));
    c.LBLtop(i).setWidth(caption.Width());
}

void PicPopupPrivate::SizeCaption(forms::Label& caption, bool fixed, float width)
{
    if (fixed)
        caption.setAutoSize(false);
    caption.setWidth(width);
    caption.setHeight(layout::kCaptionHeight);
}

// While the program is idle: the rows sized as ShowMenu sizes them, and the window readied at the
// size ShowMenu gives it, so that the first show finds its work done.
void PicPopupPrivate::PrepareFirstShow()
{
    forms::PrepareFirstShow(*this, [this] {
        SizeRows(false);
        return QSizeF(layout::WindowWidth(MaxWidth), layout::WindowHeight(NextTop));
    });
}

void PicPopupPrivate::ShowOn(const int32_t& FormHWND, int16_t TopMost)
{
    forms::SetWindowPos(FormHWND, TopMost != 0 ? forms::HWND_TOPMOST : forms::HWND_NOTOPMOST, 0, 0, 0, 0,
                        forms::SWP_NOSIZE | forms::SWP_NOMOVE | forms::SWP_NOACTIVATE | forms::SWP_SHOWWINDOW);
}

void PicPopupPrivate::HideMenu()
{
    Controls& c = ui();
    const bool shown = HideWindow();
    ClearHighlight();
    q.LastMenu = c.LBLmenu.UBound();
    if (!RaiseHidden(shown))
        return;
    // A Closed receiver that calls HideMenu hides and resets again, but raises no second Closed:
    // otherwise the two would call each other until the stack ran out.
    if (Receiver() && !raisingClosed_) {
        raisingClosed_ = true;
        // The receiver may delete the menu; the flag is put back only if it still exists.
        struct Done {
            std::shared_ptr<const bool> alive;
            bool& flag;
            ~Done()
            {
                if (*alive)
                    flag = false;
            }
        } done{alive_, raisingClosed_};
        CallReceiver("Closed", [](PicPopupEvents& r) { r.Closed(); });
    }
}

// Separators reach to a margin short of the client area's right edge.
void PicPopupPrivate::Form_Resize()
{
    Controls& c = ui();
    for (int32_t i = c.LineUP.LBound(); i <= c.LineUP.UBound(); ++i) {
        c.LineUP(i).setX2(layout::SeparatorRight(ScaleWidth()));
        c.LineDown(i).setX2(layout::SeparatorRight(ScaleWidth()));
    }
}

// Text1 holds the focus while a row is highlighted; losing it closes the menu quietly.
void PicPopupPrivate::Text1_LostFocus()
{
    RaiseHidden(HideWindow());
}

// Alt+F4 on the focused menu, or the program's quit(): the menu hides quietly, as when it loses
// the focus.
void PicPopupPrivate::Form_HideRequested()
{
    Text1_LostFocus();
}

void PicPopupPrivate::Form_LostFocus()
{
    HideMenu();
}

}  // namespace picpopup
