#pragma once

#include <QAccessible>

#include <unordered_map>

namespace picpopup::forms {

class Control;
class DisplayList;

// The accessible interfaces of one display list's controls, made when an assistive technology
// first asks for one. A control is no QObject, so Qt's cache cannot see it go: the list tells us
// (Forget), and the interface is deleted from the cache there and then, so its id leads nowhere.
class AccessibleChildren {
public:
    explicit AccessibleChildren(DisplayList& list) : list_(list) {}
    ~AccessibleChildren();
    AccessibleChildren(const AccessibleChildren&) = delete;
    AccessibleChildren& operator=(const AccessibleChildren&) = delete;

    QAccessibleInterface* InterfaceFor(const Control& control);
    void Forget(const Control& control);
    size_t Count() const { return ids_.size(); }

private:
    DisplayList& list_;
    std::unordered_map<const Control*, QAccessible::Id> ids_;
};

}  // namespace picpopup::forms
