#include "forms/DisplayList_p.h"

#include <picpopup/forms/Control.h>

namespace picpopup::forms {

Control::Control(DisplayList& list, int16_t index) : list_(list), z_(list.NextZ()), index_(index)
{
}

Control::Control(const Control& model, int16_t index)
    : list_(model.list_), pixels_(model.pixels_), z_(model.list_.NextZ()), handlers_(model.handlers_),
      index_(index), visible_(false), stale_(model.stale_)
{
}

Control::~Control()
{
    list_.Remove(*this);
}

void Control::setVisible(bool visible)
{
    if (visible_ == visible)
        return;
    visible_ = visible;
    if (visible_ && stale_) {
        pixels_ = Layout();
        stale_ = false;
    }
    list_.Update(*this);
    list_.Invalidate(pixels_);
}

void Control::ZOrder()
{
    z_ = list_.NextZ();
    if (visible_)
        list_.Invalidate(pixels_);
}

// An invisible control is neither painted nor hit: its pixels wait until it is shown, which
// keeps building many hidden rows cheap.
void Control::GeometryChanged()
{
    if (!visible_) {
        stale_ = true;
        return;
    }
    stale_ = false;
    const QRect old = pixels_;
    pixels_ = Layout();
    list_.Update(*this);
    RepaintMoved(old);
}

void Control::RightEdgeChanged(int right)
{
    if (!visible_) {
        stale_ = true;
        return;
    }
    // Visible, the rectangle is up to date but for that edge.
    const QRect old = pixels_;
    pixels_.setWidth(right - pixels_.left());
    // An empty rectangle is in no band: the listing changes only if the emptiness does.
    if (old.isEmpty() != pixels_.isEmpty())
        list_.Update(*this);
    RepaintMoved(old);
}

void Control::RepaintMoved(const QRect& old) const
{
    if (old == pixels_)
        return;
    list_.Invalidate(old);
    list_.Invalidate(pixels_);
}

void Control::Invalidate() const
{
    if (visible_)
        list_.Invalidate(pixels_);
}

void OweSettle(const Control& any)
{
    any.list_.OweSettle();
}

RepaintOnce::RepaintOnce(const Control& any) : list_(any.list_)
{
    list_.HoldRepaints();
}

RepaintOnce::~RepaintOnce()
{
    list_.ReleaseRepaints();
}

}  // namespace picpopup::forms
