/*
 * Presents a form window to assistive technology as one list of children: the widgets from
 * Widgets() take the first indexes and the windowless controls of the form's AccessibleSource
 * follow. Counting, fetching and finding a child all rely on that split, so they must keep
 * agreeing on it. Calls into the source run inside Dispatch and answer through a captured local
 * that starts out as "nothing found".
 */
#include "forms/AccessibleChildren_p.h"
#include "forms/AccessibleClient_p.h"
#include "forms/AccessibleControl_p.h"
#include "forms/AccessibleWindow_p.h"
#include "forms/FormWindow_p.h"

#include <picpopup/forms/Accessibility.h>
#include <picpopup/forms/AccessibleSource.h>
#include <picpopup/forms/Control.h>
#include <picpopup/forms/Dispatch.h>

namespace picpopup::forms {

AccessibleWindow::AccessibleWindow(FormWindow* window, QAccessible::Role role) : QAccessibleWidget(window, role) {}

FormWindow* AccessibleWindow::Window() const { return static_cast<FormWindow*>(widget()); }

// A window being unloaded has no form any more: nothing of it is offered.
bool AccessibleWindow::isValid() const
{
    // The base check comes first: it fails once the widget is gone, when Window() would be null.
    return QAccessibleWidget::isValid() && Window()->Owner();
}

AccessibleSource* AccessibleWindow::Source() const
{
    return AccessibleSourceOf(Window());
}

QList<QWidget*> AccessibleWindow::Widgets() const
{
    QList<QWidget*> kids = AccessibleClient::ExposedChildren(Window());
    QWidget* client = &Window()->Client();
    // A client surface with no exposed widgets is left out, which moves the windowless controls
    // down by one index.
    if (AccessibleClient::ExposedChildren(client).isEmpty())
        kids.removeAll(client);
    return kids;
}

int32_t AccessibleWindow::WindowlessCount() const
{
    AccessibleSource* source = Source();
    int32_t n = 0;
    if (source)
        Dispatch("accessibility", [&] { n = source->AccessibleCount(); });
    return n;
}

int AccessibleWindow::childCount() const
{
    if (!isValid())
        return 0;
    return static_cast<int>(Widgets().size()) + WindowlessCount();
}

QAccessibleInterface* AccessibleWindow::child(int index) const
{
    if (!isValid() || index < 0)
        return nullptr;
    const QList<QWidget*> kids = Widgets();
    if (index < kids.size())
        return QAccessible::queryAccessibleInterface(kids.at(index));
    AccessibleSource* source = Source();
    if (!source)
        return nullptr;
    const Control* c = nullptr;
    // The source counts from zero after the widgets: with two widgets, index 3 asks it for child
    // 1.
    Dispatch("accessibility", [&] { c = source->AccessibleChild(index - static_cast<int32_t>(kids.size())); });
    return c ? AccessibleInterfaceOf(*c) : nullptr;
}

int AccessibleWindow::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child || !isValid())
        return -1;
    const QList<QWidget*> kids = Widgets();
    // A widget that is not in the list gives -1 here and is not looked for among the windowless
    // controls.
    if (child->object())
        return static_cast<int>(kids.indexOf(qobject_cast<QWidget*>(child->object())));
    AccessibleSource* source = Source();
    if (!source)
        return -1;
    // A windowless child is ours only if it stands on this window's surface.
    const auto* windowless = dynamic_cast<const AccessibleControl*>(child);
    if (!windowless || !windowless->Target() || windowless->Surface() != &Window()->Client())
        return -1;
    int32_t position = -1;
    Dispatch("accessibility", [&] { position = source->AccessiblePosition(*windowless->Target()); });
    // The inverse of child(): with two widgets, position 1 becomes index 3.
    return position < 0 ? -1 : static_cast<int>(kids.size()) + position;
}

QAccessibleInterface* AccessibleWindow::childAt(int x, int y) const
{
    if (!isValid())
        return nullptr;
    QWidget& client = Window()->Client();
    const QPoint local = client.mapFromGlobal(QPoint(x, y));
    // Windowless controls are tried only where no child widget covers the point.
    if (client.rect().contains(local) && !client.childAt(local)) {
        AccessibleSource* source = Source();
        const Control* hit = client.isVisible() ? Window()->Client().List().HitTest(local) : nullptr;
        if (source && hit) {
            const Control* anchor = nullptr;
            Dispatch("accessibility", [&] {
                // The hit goes to a position and back, so the answer is the control the source
                // lists there. A hit without a position falls through to the widgets below.
                const int32_t p = source->AccessiblePosition(*hit);
                anchor = p >= 0 ? source->AccessibleChild(p) : nullptr;
            });
            if (anchor)
                return AccessibleInterfaceOf(*anchor);
        }
    }
    for (QWidget* w : Widgets()) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        if (iface && !iface->state().invisible && iface->rect().contains(x, y))
            return iface;
    }
    return nullptr;
}

QAccessibleInterface* AccessibleWindow::focusChild() const
{
    if (AccessibleSource* source = Source()) {
        // While focus sits on a widget hidden from accessibility, the source alone decides, and
        // its null answer is final.
        if (QWidget* focus = Window()->focusWidget(); focus && AccessibleClient::Hidden(focus)) {
            const Control* c = nullptr;
            Dispatch("accessibility", [&] { c = source->AccessibleFocus(); });
            return c ? AccessibleInterfaceOf(*c) : nullptr;
        }
    }
    return QAccessibleWidget::focusChild();
}

}  // namespace picpopup::forms
