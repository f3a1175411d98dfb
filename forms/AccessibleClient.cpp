/*
 * Presents a surface's child widgets minus those marked hidden. Count, lookup and reverse lookup
 * all use the same filtered list, so their numbering agrees. The mark is a dynamic property on the
 * widget, and a widget without it counts as exposed.
 */
#include "forms/AccessibleClient_p.h"

#include <QVariant>
#include <QWidget>

namespace picpopup::forms {

const char* const AccessibleClient::kHiddenProperty = "forms_accessibleHidden";

bool AccessibleClient::Hidden(const QObject* widget)
{
    return widget && widget->property(kHiddenProperty).toBool();
}

QList<QWidget*> AccessibleClient::ExposedChildren(const QWidget* parent)
{
    QList<QWidget*> out;
    if (!parent)
        return out;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // The cast gives null for children that are not widgets, and a child that is a window of
        // its own is left out.
        if (w && !w->isWindow() && !Hidden(w))
            out.append(w);
    }
    return out;
}

int AccessibleClient::childCount() const
{
    return static_cast<int>(ExposedChildren(widget()).size());
}

QAccessibleInterface* AccessibleClient::child(int index) const
{
    const QList<QWidget*> kids = ExposedChildren(widget());
    if (index < 0 || index >= kids.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(kids.at(index));
}

int AccessibleClient::indexOfChild(const QAccessibleInterface* child) const
{
    // Windowless controls report no object, so they have no index here.
    if (!child || !child->object())
        return -1;
    return static_cast<int>(ExposedChildren(widget()).indexOf(qobject_cast<QWidget*>(child->object())));
}

}  // namespace picpopup::forms
