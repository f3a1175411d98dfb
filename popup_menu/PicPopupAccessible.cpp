// What screen readers see of the menu: a popup menu whose children are its rows and separators
// in the order they stand, top to bottom.
#include "PicPopup_p.h"
#include "RowLayout_p.h"

#include <algorithm>

namespace picpopup {

namespace {

// The first index in [lo, hi) for which `before` is false (hi if none), by binary search:
// `before` holds up to some index and not from there on.
// (A loop of its own: clang with this standard library refuses ranges over iota views.)
template <class Before>
int32_t FirstNotBefore(int32_t lo, int32_t hi, Before before)
{
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (before(mid))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

}  // namespace

// The template's separator stays hidden until the first separator is built on it.
int32_t PicPopupPrivate::FirstSeparator()
{
    return ui().LineUP(0).Visible() ? 0 : 1;
}

// Rows and separators are built downwards, so their tops grow with their indexes.
int32_t PicPopupPrivate::RowsAbove(float top)
{
    Controls& c = ui();
    return FirstNotBefore(0, static_cast<int32_t>(c.LBLmenu.UBound()) + 1,
                          [&](int32_t i) { return layout::BandOfStrip(c.LBLtop(i).Top()) < top; });
}

int32_t PicPopupPrivate::SeparatorsAbove(float top)
{
    Controls& c = ui();
    const int32_t first = FirstSeparator();
    return FirstNotBefore(first, static_cast<int32_t>(c.LineUP.UBound()) + 1,
                          [&](int32_t j) { return layout::BandOfSeparator(c.LineUP(j).Y1()) < top; })
        - first;
}

int32_t PicPopupPrivate::SeparatorPosition(int32_t j)
{
    return RowsAbove(layout::BandOfSeparator(ui().LineUP(j).Y1())) + (j - FirstSeparator());
}

int32_t PicPopupPrivate::RowPosition(int32_t i)
{
    return i + SeparatorsAbove(layout::BandOfStrip(ui().LBLtop(i).Top()));
}

int32_t PicPopupPrivate::AccessibleCount()
{
    Controls& c = ui();
    return static_cast<int32_t>(c.LBLmenu.UBound()) + 1 + static_cast<int32_t>(c.LineUP.UBound()) + 1
        - FirstSeparator();
}

const forms::Control* PicPopupPrivate::AccessibleChild(int32_t position)
{
    if (position < 0 || position >= AccessibleCount())
        return nullptr;
    Controls& c = ui();
    // The first row at or after the position: either it is there, or a separator is.
    const int32_t lo = FirstNotBefore(0, static_cast<int32_t>(c.LBLmenu.UBound()) + 1,
                                      [&](int32_t i) { return RowPosition(i) < position; });
    if (lo <= c.LBLmenu.UBound() && RowPosition(lo) == position)
        return &c.LBLmenu(lo);
    const int32_t j = FirstSeparator() + (position - lo);
    return c.LineUP.Exists(j) ? &c.LineUP(j) : nullptr;
}

int32_t PicPopupPrivate::RowOf(const forms::Control& control)
{
    Controls& c = ui();
    const int32_t i = control.Index();
    if (!c.LBLmenu.Exists(i))
        return -1;
    if (&control == &c.LBLmenu(i) || (c.LBLtop.Exists(i) && &control == &c.LBLtop(i))
        || (c.IMenu.Exists(i) && &control == &c.IMenu(i)))
        return i;
    return -1;
}

int32_t PicPopupPrivate::SeparatorOf(const forms::Control& control)
{
    Controls& c = ui();
    const int32_t j = control.Index();
    if (j < FirstSeparator() || !c.LineUP.Exists(j))
        return -1;
    return &control == &c.LineUP(j) || (c.LineDown.Exists(j) && &control == &c.LineDown(j)) ? j : -1;
}

int32_t PicPopupPrivate::AccessiblePosition(const forms::Control& control)
{
    if (!forms::LoadedControls(*this))
        return -1;
    if (const int32_t i = RowOf(control); i >= 0)
        return RowPosition(i);
    if (const int32_t j = SeparatorOf(control); j >= 0)
        return SeparatorPosition(j);
    return -1;
}

forms::AccessibleNode PicPopupPrivate::AccessibleDescribe(const forms::Control& control)
{
    // Asked for on every query a reader makes: a row or a separator is described here from
    // nothing, and only any other control as the layer describes it.
    if (!forms::LoadedControls(*this))
        return forms::DescribeControl(control);
    SizeOwedRows();  // a reader asks for a node before it reads the node's rectangle
    Controls& c = ui();
    forms::AccessibleNode node;
    if (const int32_t i = RowOf(control); i >= 0) {
        node.role = forms::AccessibleRole::MenuItem;
        node.name = layout::Unpadded(c.LBLmenu(i).Caption());
        if (c.LBLtop.Exists(i))
            node.also[0] = &c.LBLtop(i);
        if (c.IMenu.Exists(i) && c.IMenu(i).GetPicture()) {
            node.also[1] = &c.IMenu(i);
            node.image = &c.IMenu(i);
        }
        node.focusable = true;
        // Only the row of a shown menu that took the focus has it: a hidden menu's row, or the
        // row a menu shown again still highlights before any row took the focus, would be a
        // second focused object beside the owner's.
        node.hot = highlighted_ && q.LastMenu == i && Visible();
        node.focused = node.hot && focusTaken_;
        node.pressable = true;
        node.band = true;  // the icon column and the caption's padding are the row's too
    } else if (const int32_t j = SeparatorOf(control); j >= 0) {
        node.role = forms::AccessibleRole::Separator;
        if (c.LineDown.Exists(j))
            node.also[0] = &c.LineDown(j);
    } else {
        return forms::DescribeControl(control);
    }
    return node;
}

void PicPopupPrivate::AccessiblePress(const forms::Control& control)
{
    if (!forms::LoadedControls(*this))
        return;
    if (const int32_t i = RowOf(control); i >= 0)
        RowClicked(i);
}

const forms::Control* PicPopupPrivate::AccessibleFocus()
{
    Controls* c = forms::LoadedControls(*this);
    if (!c || !highlighted_ || !focusTaken_ || !c->LBLmenu.Exists(q.LastMenu) || !Visible())
        return nullptr;
    return &c->LBLmenu(q.LastMenu);
}

}  // namespace picpopup
