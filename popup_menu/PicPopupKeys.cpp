// The keyboard while the menu holds the focus: it arrives at Text1, which has it.
#include "PicPopup_p.h"

#include <picpopup/forms/Keys.h>

namespace picpopup {

int32_t PicPopupPrivate::RowFrom(int32_t from, int32_t step)
{
    Controls& c = ui();
    const int32_t rows = static_cast<int32_t>(c.LBLmenu.UBound()) + 1;
    // From no row at all, Down starts before the first row and Up after the last.
    if (from < 0 || from >= rows)
        from = step > 0 ? -1 : rows;
    for (int32_t k = 1; k <= rows; ++k) {
        const int32_t i = (((from + k * step) % rows) + rows) % rows;
        if (c.LBLmenu.Exists(i) && c.LBLmenu(i).Visible())
            return i;
    }
    return -1;
}

void PicPopupPrivate::Text1_KeyDown(int16_t& KeyCode, int16_t Shift)
{
    (void)Shift;
    int32_t row = -1;
    switch (KeyCode) {
    case forms::KeyUp: row = RowFrom(q.LastMenu, -1); break;
    case forms::KeyDown: row = RowFrom(q.LastMenu, 1); break;
    case forms::KeyHome: row = RowFrom(-1, 1); break;
    case forms::KeyEnd: row = RowFrom(-1, -1); break;
    case forms::KeyReturn:
    case forms::KeySpace:
        KeyCode = 0;
        if (highlighted_ && ui().LBLmenu.Exists(q.LastMenu))
            RowClicked(q.LastMenu);
        return;
    case forms::KeyEscape:
        KeyCode = 0;
        HideMenu();
        return;
    default: return;
    }
    KeyCode = 0;
    // As entering the row with the pointer: nothing for the row already highlighted. (LastMenu
    // may name a row that shows no highlight: the one AddItem moved it to.)
    if (row >= 0 && (row != q.LastMenu || !highlighted_))
        HighlightRow(row);
}

}  // namespace picpopup
