#pragma once

#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QColor;
class QPainter;
class QRegion;
class QWidget;

namespace picpopup::forms {

class AccessibleChildren;
class Control;
class DeviceGrid;

// The windowless controls of one form, in z-order, with a spatial index of horizontal bands so
// that painting a region and finding the control under the pointer cost what is near, not what
// exists: a menu of 32767 rows answers a hit test by looking at a handful of controls.
class DisplayList {
public:
    // `settle` runs before the controls are painted or hit-tested, once after each OweSettle: it
    // does the layout their form put off (Form_Settle).
    explicit DisplayList(QWidget* host, std::function<void()> settle = {});
    ~DisplayList();
    DisplayList(const DisplayList&) = delete;
    DisplayList& operator=(const DisplayList&) = delete;

    // Paints a region of the host rectangle by rectangle: each one's device pixels get the
    // background, then the visible controls that meet it, back to front. A hover dirties two rows
    // that may lie far apart; painting their bounding box would repaint every row in between.
    void PaintRegion(QPainter& painter, const QRegion& region, const QColor& background);
    // Paints the visible controls that meet the logical rectangle, back to front.
    void Paint(QPainter& painter, const QRect& region, const DeviceGrid& grid);
    // The frontmost visible control at the point that takes pointer input, or null.
    Control* HitTest(const QPoint& point) const;
    void Invalidate(const QRect& pixels) const;
    // Between the two, invalidations gather into one rectangle, invalidated at the last release.
    void HoldRepaints() { ++holds_; }
    // The form put off some layout: settle before the next paint or hit test.
    void OweSettle() { settleOwed_ = true; }
    void ReleaseRepaints();

    // Pointer routing with capture: a press captures the pressed control until the release.
    void PointerMove(const QPoint& p, int16_t buttons, int16_t shift);
    // Returns false when the press met no control (the form's own surface gets it then).
    bool PointerPress(const QPoint& p, int16_t button, int16_t shift);
    void PointerRelease(const QPoint& p, int16_t button, int16_t shift);
    void CancelCapture() { captured_ = nullptr; }

    // The list a control belongs to.
    static DisplayList& Of(const Control& c);
    // The widget the controls are drawn on.
    QWidget* Host() const { return host_; }
    // The controls' accessible interfaces, made when an assistive technology asks.
    AccessibleChildren& Accessible();

    // Bookkeeping used by Control.
    uint64_t NextZ() { return ++z_; }
    void Update(Control& c);
    void Remove(Control& c);

private:
    static constexpr int kBandPixels = 64;
    static constexpr int kMaxBands = 1 << 16;
    static int32_t BandOf(int y);

    void Unlist(Control& c);
    void Settle() const
    {
        if (!settleOwed_)
            return;
        settleOwed_ = false;
        if (settle_)
            settle_();
    }

    QWidget* host_;
    std::function<void()> settle_;
    mutable bool settleOwed_ = false;
    std::vector<std::vector<Control*>> bands_;
    Control* captured_ = nullptr;
    uint64_t z_ = 0;
    uint32_t stamp_ = 0;
    std::vector<Control*> scratch_;
    std::unique_ptr<AccessibleChildren> accessible_;
    int holds_ = 0;
    mutable QRect held_;
};

}  // namespace picpopup::forms
