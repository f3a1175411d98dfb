#pragma once

#include <QString>

#include <cstdint>

namespace picpopup::forms {

class Control;
class Image;

// What an assistive technology is told a window or a windowless control is.
enum class AccessibleRole { Window, PopupMenu, MenuItem, Separator, StaticText, Graphic };

// One windowless control as a screen reader sees it. Its area is the union of the control's own
// rectangle and those of `also` (a menu row is its caption, its strip and its icon).
struct AccessibleNode {
    AccessibleRole role = AccessibleRole::StaticText;
    QString name;
    const Control* also[2] = {nullptr, nullptr};
    const Image* image = nullptr;  // a picture that stands for the node, if any
    bool focusable = false;
    bool focused = false;
    bool hot = false;  // under the pointer or the keyboard's highlight
    bool pressable = false;
    // The node stands for a band across its whole surface (a menu row, its icon column
    // included): its area reaches from the surface's left edge to its right edge.
    bool band = false;
};

// A form that exposes windowless controls to assistive technologies implements this. The
// children are asked for each time, never remembered: a control that went away is simply no
// longer listed, and its interface went with it.
class AccessibleSource {
public:
    virtual ~AccessibleSource() = default;

    virtual AccessibleRole AccessibleWindowRole() const { return AccessibleRole::Window; }
    // The windowless children in reading order, after the window's windowed ones.
    virtual int32_t AccessibleCount() = 0;
    virtual const Control* AccessibleChild(int32_t position) = 0;
    // Position of a control among the children, -1 when it is not one.
    virtual int32_t AccessiblePosition(const Control& control) = 0;
    virtual AccessibleNode AccessibleDescribe(const Control& control) = 0;
    // The child's default action (a click), asked for by an assistive technology.
    virtual void AccessiblePress(const Control& control) { (void)control; }
    // The child that has the focus while the window's focus is in a control hidden from
    // assistive technologies (the menu's off-screen text box); null for none.
    virtual const Control* AccessibleFocus() { return nullptr; }
};

// What a plain label or image is: static text named after its caption, or a graphic.
AccessibleNode DescribeControl(const Control& control);

}  // namespace picpopup::forms
