// Pointer tracking: the highlight, the raised frame around the icon, and the row events.
#include "PicPopup_p.h"

#include <picpopup/forms/Accessibility.h>
#include <picpopup/forms/Color.h>

namespace picpopup {

void PicPopupPrivate::RowEntered(int32_t index)
{
    if (q.LastMenu == index)
        return;
    // The receiver may move the focus too (a list that selects its new line): a reader hears only
    // where it ends, the row.
    forms::AccessibleFocusBatch focusOnce;
    {
        QString Tag = ui().LBLmenu(index).Tag();
        if (!CallReceiver("MouseMove", [&](PicPopupEvents& r) { r.MouseMove(index, Tag); }))
            return;
    }
    // A receiver that destroyed the menu has left nothing to highlight.
    if (!IsLoaded())
        return;
    HighlightRow(index);
}

void PicPopupPrivate::HighlightRow(int32_t index)
{
    Controls& c = ui();
    // Colours that name none fail here, before anything changes: the highlight stays where
    // LastMenu says, and the dispatcher reports the failure.
    forms::CheckColor(q.BackColorOver);
    forms::CheckColor(q.ForeColorOver);
    RestoreRowColours(q.LastMenu);

    c.LBLmenu(index).setBackColor(q.BackColorOver);
    c.LBLmenu(index).setForeColor(q.ForeColorOver);
    c.LBLtop(index).setBackColor(q.BackColorOver);

    PlaceFrame(index);
    q.LastMenu = index;
    highlighted_ = true;
    // Before the text box takes the focus, whose own focus event then adds nothing: a reader says
    // "Save, menu item", not "edit, Text1".
    forms::NotifyAccessibleFocus(c.LBLmenu(index));
    // A receiver that hid the menu keeps the highlight for the next show; a hidden window is
    // not activated.
    if (Visible()) {
        focusTaken_ = true;
        c.Text1.SetFocus();
    }
}

void PicPopupPrivate::RowClicked(int32_t index)
{
    QString Tag = ui().LBLmenu(index).Tag();
    if (RaiseHidden(HideWindow()))
        CallReceiver("Click", [&](PicPopupEvents& r) { r.Click(index, Tag); });
}

void PicPopupPrivate::RaiseMouseDown(int32_t index, int16_t Button, int16_t Shift)
{
    QString Tag = ui().LBLmenu(index).Tag();
    CallReceiver("MouseDown", [&](PicPopupEvents& r) { r.MouseDown(index, Tag, Button, Shift); });
}

void PicPopupPrivate::RaiseMouseUp(int32_t index, int16_t Button, int16_t Shift)
{
    QString Tag = ui().LBLmenu(index).Tag();
    CallReceiver("MouseUp", [&](PicPopupEvents& r) { r.MouseUp(index, Tag, Button, Shift); });
}

}  // namespace picpopup
