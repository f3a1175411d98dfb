/*
 * Keeps one form's controls in bands by vertical position, and uses the bands to paint regions and
 * route pointer events. Controls enter and leave the bands through Update and Remove. Painting
 * gathers the controls that meet a rectangle and sorts them by z, while a hit test looks in one
 * band for the highest z. A press stores its target in captured_, which later moves and the
 * release prefer over the control under the pointer.
 */
#include "forms/AccessibleChildren_p.h"
#include "forms/DeviceGrid_p.h"
#include "forms/DisplayList_p.h"

#include <picpopup/forms/Control.h>
#include <picpopup/forms/Screen.h>

#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace picpopup::forms {

DisplayList::DisplayList(QWidget* host, std::function<void()> settle) : host_(host), settle_(std::move(settle)) {}

// Defined here, where AccessibleChildren is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
DisplayList::~DisplayList() = default;

DisplayList& DisplayList::Of(const Control& c) { return c.list_; }

AccessibleChildren& DisplayList::Accessible()
{
    if (!accessible_)
        accessible_ = std::make_unique<AccessibleChildren>(*this);
    return *accessible_;
}

// A y above the host counts as band 0, so a control that starts at -10 and reaches into view is
// still found. A y of 130 gives band 2; from 65535 * 64 = 4194240 on, everything shares the last
// band, which bounds the index.
int32_t DisplayList::BandOf(int y)
{
    if (y < 0)
        return 0;
    return std::min(y / kBandPixels, kMaxBands - 1);
}

// Lists the control in each band it touches: top 60 and bottom 69 put it in bands 0 and 1. A
// hidden or empty control keeps first at -1 and so only leaves the index.
void DisplayList::Update(Control& c)
{
    int32_t first = -1, last = -1;
    if (c.visible_ && !c.pixels_.isEmpty()) {
        first = BandOf(c.pixels_.top());
        last = BandOf(c.pixels_.bottom());
    }
    // A move within the same bands needs no relisting: the bands hold pointers, and their readers
    // test the current pixels_.
    if (first == c.bucketFirst_ && last == c.bucketLast_)
        return;
    Unlist(c);
    if (first < 0)
        return;
    if (static_cast<size_t>(last) >= bands_.size())
        bands_.resize(static_cast<size_t>(last) + 1);
    for (int32_t b = first; b <= last; ++b) {
        auto& band = bands_[static_cast<size_t>(b)];
        if (band.capacity() == 0)
            band.reserve(16);  // a band of menu rows holds about a dozen controls
        band.push_back(&c);
    }
    c.bucketFirst_ = first;
    c.bucketLast_ = last;
}

void DisplayList::Unlist(Control& c)
{
    if (c.bucketFirst_ < 0)
        return;
    for (int32_t b = c.bucketFirst_; b <= c.bucketLast_; ++b) {
        auto& band = bands_[static_cast<size_t>(b)];
        auto it = std::find(band.begin(), band.end(), &c);
        // Order within a band carries no meaning, as painting sorts by z and hit testing compares
        // it, so the last entry fills the gap.
        if (it != band.end()) {
            *it = band.back();
            band.pop_back();
        }
    }
    c.bucketFirst_ = c.bucketLast_ = -1;
}

void DisplayList::Remove(Control& c)
{
    Unlist(c);
    // This is how PointerRelease learns that a MouseUp handler took its control away.
    if (captured_ == &c)
        captured_ = nullptr;
    if (accessible_)
        accessible_->Forget(c);
}

void DisplayList::ReleaseRepaints()
{
    if (--holds_ > 0 || held_.isNull())
        return;
    // held_ is emptied first and the hold count is already down, so Invalidate passes the
    // rectangle on instead of gathering it again. Rows 0 to 17 and 100 to 117 come out as one
    // repaint of 0 to 117.
    const QRect all = held_;
    held_ = QRect();
    Invalidate(all);
}

void DisplayList::Invalidate(const QRect& pixels) const
{
    if (!host_ || pixels.isEmpty())
        return;
    if (holds_ > 0) {
        held_ |= pixels;
        return;
    }
    if (!host_->isVisible())
        return;
    // At a fractional scale a logical edge falls inside a device pixel; one logical pixel more on
    // every side makes sure the repaint reaches every device pixel the control touched, whatever
    // way the window system rounds the dirty rectangle. Painting does not depend on the clip, so
    // a larger repaint only costs those few pixels.
    const qreal ratio = host_->devicePixelRatioF();
    if (ratio != std::floor(ratio))
        host_->update(pixels.adjusted(-1, -1, 1, 1));
    else
        host_->update(pixels);
}

void DisplayList::PaintRegion(QPainter& painter, const QRegion& region, const QColor& background)
{
    if (!host_)
        return;
    Settle();
    const DeviceGrid grid = DeviceGrid::Of(*host_);
    for (const QRect& r : region) {
        const QRect device = grid.Device(r);
        // Replaces the previous rectangle's clip, so a control reaching past this one does not
        // draw over pixels whose background was not refreshed.
        painter.setClipRect(grid.Logical(device));
        grid.Fill(painter, device, background);
        Paint(painter, r, grid);
    }
}

void DisplayList::Paint(QPainter& painter, const QRect& region, const DeviceGrid& grid)
{
    if (bands_.empty() || region.isEmpty())
        return;
    const int32_t first = BandOf(region.top());
    const int32_t last = std::min<int32_t>(BandOf(region.bottom()), static_cast<int32_t>(bands_.size()) - 1);
    // A control that spans several bands turns up once in each; the new stamp marks those already
    // gathered, so it is painted once.
    ++stamp_;
    scratch_.clear();
    for (int32_t b = first; b <= last; ++b) {
        for (Control* c : bands_[static_cast<size_t>(b)]) {
            if (c->stamp_ == stamp_ || !c->pixels_.intersects(region))
                continue;
            c->stamp_ = stamp_;
            scratch_.push_back(c);
        }
    }
    std::sort(scratch_.begin(), scratch_.end(), [](const Control* a, const Control* b) { return a->z_ < b->z_; });
    for (const Control* c : scratch_)
        c->Paint(painter, grid);
}

Control* DisplayList::HitTest(const QPoint& point) const
{
    Settle();
    const auto band = static_cast<size_t>(BandOf(point.y()));
    if (point.y() < 0 || band >= bands_.size())
        return nullptr;
    Control* best = nullptr;
    for (Control* c : bands_[band]) {
        if (c->TakesPointer() && c->pixels_.contains(point) && (!best || c->z_ > best->z_))
            best = c;
    }
    return best;
}

namespace {

// Relative to the control's corner and not limited to its area: during a capture, a pointer at x
// 10 and a control whose left is 30 give -20 pixels, in twips.
float TwipsX(const QPoint& p, const Control& c) { return PixelsToTwipsX(p.x() - c.PixelRect().left()); }
float TwipsY(const QPoint& p, const Control& c) { return PixelsToTwipsY(p.y() - c.PixelRect().top()); }

}  // namespace

void DisplayList::PointerMove(const QPoint& p, int16_t buttons, int16_t shift)
{
    Settle();
    // Ends a capture that outlived its buttons, as when the release never arrived.
    if (buttons == 0)
        captured_ = nullptr;
    Control* target = captured_ ? captured_ : HitTest(p);
    if (!target || !target->handlers_ || !target->handlers_->MouseMove)
        return;
    target->handlers_->MouseMove(target->index_, buttons, shift, TwipsX(p, *target), TwipsY(p, *target));
}

bool DisplayList::PointerPress(const QPoint& p, int16_t button, int16_t shift)
{
    Settle();
    // A second button pressed while one is held goes to the control that has the pointer.
    Control* target = captured_ ? captured_ : HitTest(p);
    if (!target)
        return false;
    // Set before the handler runs, so that a handler that removes the control also clears the
    // capture.
    captured_ = target;
    if (target->handlers_ && target->handlers_->MouseDown)
        target->handlers_->MouseDown(target->index_, button, shift, TwipsX(p, *target), TwipsY(p, *target));
    return true;
}

void DisplayList::PointerRelease(const QPoint& p, int16_t button, int16_t shift)
{
    Settle();
    Control* target = captured_;
    if (!target)
        return;
    // Copied before MouseUp runs, since the handler may destroy the control; afterwards target is
    // only compared, not dereferenced.
    const PointerHandlers* handlers = target->handlers_;
    const int16_t index = target->index_;
    if (handlers && handlers->MouseUp)
        handlers->MouseUp(index, button, shift, TwipsX(p, *target), TwipsY(p, *target));
    // The MouseUp receiver may have hidden or unloaded the form; the capture is cleared when the
    // control goes away, so only a control still captured and still under the pointer clicks.
    if (captured_ != target)
        return;
    // Cleared before Click, so that handler starts without a capture. Letting go away from the
    // control gives MouseUp alone.
    captured_ = nullptr;
    if (button == 1 && handlers && handlers->Click && HitTest(p) == target)
        handlers->Click(index);
}

}  // namespace picpopup::forms
