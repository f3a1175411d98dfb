// Pointer tracking: the highlight, the raised frame around the icon, and the row events.
#include "PicPopup_p.h"

#include "forms/Accessibility_p.h"

void PicPopup::RowEntered(int32_t index)
{
    if (LastMenu == index)
        return;
    {
        QString Tag = ui().LBLmenu(index).Tag();
        if (events_)
            events_->MouseMove(index, Tag);
    }
    // A receiver that destroyed the menu has left nothing to highlight.
    if (!IsLoaded())
        return;
    HighlightRow(index);
}

void PicPopup::HighlightRow(int32_t index)
{
    Controls& c = ui();
    RestoreRowColours(LastMenu);

    c.LBLmenu(index).setBackColor(BackColorOver);
    c.LBLmenu(index).setForeColor(ForeColorOver);
    c.LBLtop(index).setBackColor(BackColorOver);

    if (c.LBLmenu(index).Left() == 0.0f) {
        c.LBLleftUp.setVisible(false);
        c.LBLrightDown.setVisible(false);
    } else {
        c.LBLleftUp.setVisible(true);
        c.LBLleftUp.setTop(c.LBLmenu(index).Top() - 60.0f);
        c.LBLrightDown.setVisible(true);
        c.LBLrightDown.setTop(c.LBLmenu(index).Top() - 60.0f);
    }
    LastMenu = index;
    highlighted_ = true;
    // Before the text box takes the focus, whose own focus event then adds nothing: a reader says
    // "Save, menu item", not "edit, Text1".
    forms::NotifyAccessibleFocus(c.LBLmenu(index));
    // A receiver that hid the menu keeps the highlight for the next show; a hidden window is
    // not activated.
    if (Visible())
        c.Text1.SetFocus();
}

void PicPopup::RowClicked(int32_t index)
{
    Hide();
    QString Tag = ui().LBLmenu(index).Tag();
    if (events_)
        events_->Click(index, Tag);
}

void PicPopup::RaiseMouseDown(int32_t index, int16_t Button, int16_t Shift)
{
    QString Tag = ui().LBLmenu(index).Tag();
    if (events_)
        events_->MouseDown(index, Tag, Button, Shift);
}

void PicPopup::RaiseMouseUp(int32_t index, int16_t Button, int16_t Shift)
{
    QString Tag = ui().LBLmenu(index).Tag();
    if (events_)
        events_->MouseUp(index, Tag, Button, Shift);
}
