#pragma once

#include <QRect>

#include <cstdint>
#include <functional>

class QPainter;

namespace picpopup::forms {

class DeviceGrid;
class DisplayList;

// Pointer notifications of a windowless control, shared by all elements of a control array.
// Button: 1 left, 2 right, 4 middle. Shift: 1 Shift, 2 Ctrl, 4 Alt. X, Y: twips from the
// control's top-left corner. A control whose handler is empty swallows that notification.
struct PointerHandlers {
    std::function<void(int16_t Index, int16_t Button, int16_t Shift, float X, float Y)> MouseDown;
    std::function<void(int16_t Index, int16_t Button, int16_t Shift, float X, float Y)> MouseMove;
    std::function<void(int16_t Index, int16_t Button, int16_t Shift, float X, float Y)> MouseUp;
    std::function<void(int16_t Index)> Click;
};

// A control without a native window: a plain object in its form's display list, painted and
// hit-tested by the form. Geometry is kept in twips and cached in pixels.
class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    int16_t Index() const { return index_; }

    bool Visible() const { return visible_; }
    void setVisible(bool visible);

    // Brings the control in front of every other windowless control of its form.
    void ZOrder();

    void setHandlers(const PointerHandlers* handlers) { handlers_ = handlers; }
    const PointerHandlers* Handlers() const { return handlers_; }

    // Internal to the layer: painting and hit-testing. Up to date while the control is visible.
    const QRect& PixelRect() const { return pixels_; }
    uint64_t ZValue() const { return z_; }
    virtual bool TakesPointer() const { return true; }
    // Paints on whole device pixels, inside the device pixels of PixelRect() and nowhere else, so
    // that invalidating that rectangle repaints everything the control ever drew.
    virtual void Paint(QPainter& painter, const DeviceGrid& grid) const = 0;

protected:
    Control(DisplayList& list, int16_t index);
    // A copy for a new element of a control array: invisible, with the given index, in front.
    Control(const Control& model, int16_t index);

    // Derived classes call this after changing anything that moves or resizes the control.
    void GeometryChanged();
    // The same, after a change that can have moved only the right edge, to the pixel column
    // `right` (the first one past the control), where Layout() would now put it: the other edges
    // and the bands the control is listed in stay as they are.
    void RightEdgeChanged(int right);
    // Sets one of the control's coordinates in twips; an unchanged value costs a comparison
    // (showing a menu again sets every row's).
    void SetCoordinate(float& field, float v)
    {
        if (field == v)
            return;
        field = v;
        GeometryChanged();
    }
    // Asks for a repaint of the control's current area.
    void Invalidate() const;
    // Layout: turns the control's twips into pixels, the one place that does, and returns its
    // pixel rectangle. Runs when the geometry changes while visible, else when it is shown.
    virtual QRect Layout() = 0;
    DisplayList& List() const { return list_; }

private:
    friend class DisplayList;
    friend class RepaintOnce;
    friend void OweSettle(const Control& any);

    // Repaints where a visible control was and where it is, when its pixels moved from `old`.
    void RepaintMoved(const QRect& old) const;

    DisplayList& list_;
    QRect pixels_;
    uint64_t z_ = 0;
    const PointerHandlers* handlers_ = nullptr;
    int32_t bucketFirst_ = -1;  // buckets of the spatial index this control is listed in
    int32_t bucketLast_ = -1;
    uint32_t stamp_ = 0;        // de-duplicates a control spanning several buckets
    int16_t index_ = 0;
    bool visible_ = true;
    bool stale_ = false;  // geometry changed while invisible
};

// While one exists, the windowless controls of a form that change ask for a single repaint, of
// the rectangle around all they touched, when the last one ends, instead of two each: for a
// change to many controls at once (every row of a menu getting a new width).
// The form of `any` of its controls has put off some of their layout: its Form_Settle runs before
// they are next painted or hit-tested (and not before that for nothing, each paint and pointer
// move).
void OweSettle(const Control& any);

class RepaintOnce {
public:
    // For the form of `any` of its controls.
    explicit RepaintOnce(const Control& any);
    ~RepaintOnce();
    RepaintOnce(const RepaintOnce&) = delete;
    RepaintOnce& operator=(const RepaintOnce&) = delete;

private:
    DisplayList& list_;
};

}  // namespace picpopup::forms
