/*
 * Joins two lists of children into one index range: first those Qt reports for the application,
 * then the visible popup form windows. The popups are collected anew for each query and not
 * stored, so an index holds only while the same windows are shown. The two free functions at the
 * end bring this object into use on Wayland.
 */
#include "forms/AccessibleApplication_p.h"
#include "forms/FormWindow_p.h"

#include <picpopup/forms/WaylandPopup.h>

#include <QApplication>
#include <QList>

namespace picpopup::forms {

namespace {

QList<QWidget*> ShownPopups()
{
    QList<QWidget*> popups;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<FormWindow*>(w) && w->isVisible() && w->windowType() == Qt::Popup)
            popups.append(w);
    return popups;
}

}  // namespace

int AccessibleApplication::childCount() const
{
    return QAccessibleApplication::childCount() + static_cast<int>(ShownPopups().size());
}

QAccessibleInterface* AccessibleApplication::child(int index) const
{
    const int windows = QAccessibleApplication::childCount();
    if (index < windows)
        return QAccessibleApplication::child(index);
    const QList<QWidget*> popups = ShownPopups();
    // With two children from Qt and one popup, index 2 becomes popup 0, while index 3 is past the
    // end and gives null.
    index -= windows;
    return index < popups.size() ? QAccessible::queryAccessibleInterface(popups.at(index)) : nullptr;
}

int AccessibleApplication::indexOfChild(const QAccessibleInterface* child) const
{
    const int index = QAccessibleApplication::indexOfChild(child);
    if (index >= 0 || !child)
        return index;
    // A child without a widget casts to null, which is not in the list, so the answer is -1.
    const int popup = static_cast<int>(ShownPopups().indexOf(qobject_cast<QWidget*>(child->object())));
    return popup < 0 ? -1 : QAccessibleApplication::childCount() + popup;
}

QAccessibleInterface* AccessibleApplicationFor(QObject* object)
{
    return object && object == qApp && OnWayland() ? new AccessibleApplication : nullptr;
}

void ReplaceAccessibleApplication()
{
    if (!qApp || !OnWayland())
        return;
    QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
    if (app && !dynamic_cast<AccessibleApplication*>(app))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(app));
}

}  // namespace picpopup::forms
