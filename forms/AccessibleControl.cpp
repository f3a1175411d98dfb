/*
 * Answers questions about a control that has no widget of its own by asking the form that owns it.
 * Text, role, state, area, actions and image data go through Describe, which finds the source by
 * way of the surface's window and has it fill a node; if the control is detached or there is no
 * source, the answer is empty or invalid. Positions come from the control's own rectangle, moved
 * to screen coordinates. doAction runs the other way and hands a press to the source.
 */
#include "forms/AccessibleControl_p.h"
#include "forms/FormWindow_p.h"

#include <picpopup/Picture.h>
#include <picpopup/forms/Accessibility.h>
#include <picpopup/forms/AccessibleSource.h>
#include <picpopup/forms/Control.h>
#include <picpopup/forms/Dispatch.h>
#include <picpopup/forms/Image.h>
#include <picpopup/forms/Label.h>

#include <QWindow>

namespace picpopup::forms {

QAccessible::Role ToQtRole(AccessibleRole role)
{
    switch (role) {
    case AccessibleRole::Window: return QAccessible::Window;
    case AccessibleRole::PopupMenu: return QAccessible::PopupMenu;
    case AccessibleRole::MenuItem: return QAccessible::MenuItem;
    case AccessibleRole::Separator: return QAccessible::Separator;
    case AccessibleRole::StaticText: return QAccessible::StaticText;
    case AccessibleRole::Graphic: return QAccessible::Graphic;
    }
    return QAccessible::NoRole;
}

// Goes by the control's type alone: whatever is neither a label nor an image is described as a
// separator, and the node's other fields keep their defaults.
AccessibleNode DescribeControl(const Control& control)
{
    AccessibleNode node;
    if (const auto* label = dynamic_cast<const Label*>(&control)) {
        node.role = AccessibleRole::StaticText;
        node.name = label->Caption().trimmed();
    } else if (const auto* image = dynamic_cast<const Image*>(&control)) {
        node.role = AccessibleRole::Graphic;
        node.image = image;
    } else {
        node.role = AccessibleRole::Separator;
    }
    return node;
}

AccessibleControl::AccessibleControl(const Control& control, QWidget& surface)
    : control_(&control), surface_(&surface)
{
}

// surface_ is a QPointer, so it reads as null once the widget is destroyed and this returns null
// too.
FormWindow* AccessibleControl::Window() const
{
    return surface_ ? dynamic_cast<FormWindow*>(surface_->window()) : nullptr;
}

AccessibleSource* AccessibleControl::Source() const
{
    return AccessibleSourceOf(surface_);
}

// A control of a window being unloaded is gone for assistive technologies already.
bool AccessibleControl::isValid() const
{
    return control_ && Source();
}

bool AccessibleControl::Describe(AccessibleNode& node) const
{
    AccessibleSource* source = control_ ? Source() : nullptr;  // isValid(), without asking twice
    if (!source)
        return false;
    bool ok = false;
    Dispatch("accessibility", [&] {
        node = source->AccessibleDescribe(*control_);
        // Set last, so a description that was not completed does not count as one.
        ok = true;
    });
    return ok;
}

bool AccessibleControl::Shown() const
{
    return control_ && control_->Visible() && surface_ && surface_->isVisible();
}

QWindow* AccessibleControl::window() const
{
    FormWindow* w = Window();
    return w ? w->windowHandle() : nullptr;
}

QAccessibleInterface* AccessibleControl::parent() const
{
    FormWindow* w = isValid() ? Window() : nullptr;
    return w ? QAccessible::queryAccessibleInterface(w) : nullptr;
}

QString AccessibleControl::text(QAccessible::Text t) const
{
    AccessibleNode node;
    // Only the name is supplied; a request for a description, value or help text gets an empty
    // string.
    if (t != QAccessible::Name || !Describe(node))
        return QString();
    return node.name;
}

QRect AccessibleControl::ScreenRect(const Control& c) const
{
    if (!surface_)
        return QRect();
    // PixelRect is relative to the surface, so only the corner is mapped and the size stays as it
    // is.
    const QRect r = c.PixelRect();
    return QRect(surface_->mapToGlobal(r.topLeft()), r.size());
}

// Only what is on the screen has an area: a hidden control, or one of a hidden window, has none.
QRect AccessibleControl::rect() const
{
    AccessibleNode node;
    if (!Shown() || !Describe(node))
        return QRect();
    QRect r = ScreenRect(*control_);
    // The node may name further controls that belong to the same item; the area grows to cover
    // them, and null entries are skipped.
    for (const Control* c : node.also) {
        if (c)
            r = r.united(ScreenRect(*c));
    }
    const QRect surface(surface_->mapToGlobal(QPoint(0, 0)), surface_->size());
    // A band spans the full width of the surface and keeps its own top and bottom: on a surface
    // 200 wide starting at x 100, it runs from 100 to 299, since right() is the last pixel inside.
    if (node.band) {
        r.setLeft(surface.left());
        r.setRight(surface.right());
    }
    // Controls may reach past the surface (a menu's captions do), which clips them.
    return r.intersected(surface);
}

QAccessible::Role AccessibleControl::role() const
{
    AccessibleNode node;
    return Describe(node) ? ToQtRole(node.role) : QAccessible::NoRole;
}

QAccessible::State AccessibleControl::state() const
{
    QAccessible::State s;
    AccessibleNode node;
    // Without a description the object is reported as invalid and invisible, and the other flags
    // stay unset.
    if (!Describe(node)) {
        s.invalid = true;
        s.invisible = true;
        return s;
    }
    s.invisible = !Shown();
    s.focusable = node.focusable;
    s.focused = node.focused;
    s.hotTracked = node.hot;
    return s;
}

void* AccessibleControl::interface_cast(QAccessible::InterfaceType type)
{
    AccessibleNode node;
    // The cast to the exact base matters: the caller gets a void pointer and reads it as that
    // interface, and each base sits at its own address within the object. This one is given even
    // for a control that cannot be pressed, whose actionNames is then empty.
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    if (type == QAccessible::ImageInterface && Describe(node) && node.image)
        return static_cast<QAccessibleImageInterface*>(this);
    return nullptr;
}

QStringList AccessibleControl::actionNames() const
{
    AccessibleNode node;
    if (!Describe(node) || !node.pressable)
        return {};
    return {pressAction()};
}

// Only what the user could click: a shown control of a shown window.
void AccessibleControl::doAction(const QString& actionName)
{
    AccessibleNode node;
    if (actionName != pressAction() || !Describe(node) || !node.pressable || !Shown())
        return;
    // Not null here, since Describe has just succeeded through the same source.
    AccessibleSource* source = Source();
    const Control* control = control_;
    // The press may unload the window; its deletion waits for the end of the dispatch.
    Dispatch("accessible press", [&] { source->AccessiblePress(*control); });
}

QString AccessibleControl::imageDescription() const
{
    return text(QAccessible::Name);
}

QSize AccessibleControl::imageSize() const
{
    AccessibleNode node;
    // An image control may have no picture set, which gives an empty size just as a node without
    // an image does.
    if (!Describe(node) || !node.image || !node.image->GetPicture())
        return QSize();
    return node.image->GetPicture()->SizePixels();
}

QPoint AccessibleControl::imagePosition() const
{
    AccessibleNode node;
    if (!Describe(node) || !node.image)
        return QPoint();
    // This is the image's own corner, not clipped to the surface as rect() is, and it is given
    // even while the control is hidden.
    return ScreenRect(*node.image).topLeft();
}

}  // namespace picpopup::forms
