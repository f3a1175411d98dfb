#include "forms/AccessibleChildren_p.h"
#include "forms/AccessibleControl_p.h"
#include "forms/DisplayList_p.h"

namespace picpopup::forms {

AccessibleChildren::~AccessibleChildren()
{
    // Controls normally go first and are forgotten one by one; whatever is left goes now.
    for (const auto& [control, id] : ids_) {
        if (auto* iface = static_cast<AccessibleControl*>(QAccessible::accessibleInterface(id)))
            iface->Detach();
        QAccessible::deleteAccessibleInterface(id);
    }
}

QAccessibleInterface* AccessibleChildren::InterfaceFor(const Control& control)
{
    // Qt's cache may have been cleared (it is, when the application goes): look the id up each
    // time and never keep the pointer.
    if (auto it = ids_.find(&control); it != ids_.end()) {
        if (QAccessibleInterface* iface = QAccessible::accessibleInterface(it->second))
            return iface;
        ids_.erase(it);
    }
    QWidget* surface = list_.Host();
    if (!surface)
        return nullptr;
    auto* iface = new AccessibleControl(control, *surface);
    ids_.emplace(&control, QAccessible::registerAccessibleInterface(iface));
    return iface;
}

void AccessibleChildren::Forget(const Control& control)
{
    const auto it = ids_.find(&control);
    if (it == ids_.end())
        return;
    const QAccessible::Id id = it->second;
    ids_.erase(it);
    if (auto* iface = static_cast<AccessibleControl*>(QAccessible::accessibleInterface(id)))
        iface->Detach();
    QAccessible::deleteAccessibleInterface(id);
}

}  // namespace picpopup::forms
