#include "forms/AccessibleApplication_p.h"
#include "forms/AccessibleChildren_p.h"
#include "forms/AccessibleClient_p.h"
#include "forms/AccessibleControl_p.h"
#include "forms/AccessibleWindow_p.h"
#include "forms/DisplayList_p.h"
#include "forms/FormWindow_p.h"
#include "forms/Session_p.h"

#include <picpopup/forms/Accessibility.h>
#include <picpopup/forms/AccessibleSource.h>
#include <picpopup/forms/Control.h>
#include <picpopup/forms/Dispatch.h>

#include <QAccessible>

namespace picpopup::forms {

namespace {

Session::Accessibility& State()
{
    return Session::Get().accessibility;
}

void Filter(QAccessibleEvent* event);

// On to whoever handled updates before us, or to the platform: our handler steps aside for the
// one call, as the platform is reached only when no handler is installed.
void Forward(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::Focus) {
        QAccessibleInterface* iface = event->accessibleInterface();
        State().lastFocus = iface ? QAccessible::uniqueId(iface) : 0;
    }
    if (QAccessible::UpdateHandler previous = State().previousHandler) {
        previous(event);
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&Filter);
}

// A focus event, or, inside an AccessibleFocusBatch, the one to send when the batch ends.
void AnnounceFocus(QAccessibleEvent* event)
{
    if (State().focusBatch > 0) {
        QAccessibleInterface* iface = event->accessibleInterface();
        State().heldFocus = iface ? QAccessible::uniqueId(iface) : 0;
        return;
    }
    Forward(event);
}

// A widget hidden from assistive technologies (the menu's text box), anything inside one, and a
// client surface its window leaves out of the tree (all it holds is hidden): events of theirs
// would come from objects a reader cannot find.
bool OutsideTree(QObject* object)
{
    for (auto* w = qobject_cast<QWidget*>(object); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (AccessibleClient::Hidden(w))
            return true;
        if (dynamic_cast<Canvas*>(w) && AccessibleClient::ExposedChildren(w).isEmpty())
            return true;
    }
    return false;
}

// The menu's text box takes the keyboard focus whenever a row is entered, and again when the
// window manager activates the window: announced as itself, a reader would say "edit, Text1".
// It is announced as the row that stands for it, once. Nothing else of what is not in the tree
// is told (its showing and hiding, its text).
void Filter(QAccessibleEvent* event)
{
    QAccessibleInterface* target = nullptr;
    if (event->type() == QAccessible::Focus && RedirectFocus(event->object(), target)) {
        if (!target || QAccessible::uniqueId(target) == State().lastFocus)
            return;
        QAccessibleEvent redirected(target, QAccessible::Focus);
        AnnounceFocus(&redirected);
        return;
    }
    if (OutsideTree(event->object()))
        return;
    if (event->type() == QAccessible::Focus) {
        AnnounceFocus(event);
        return;
    }
    Forward(event);
}

QAccessibleInterface* Factory(const QString& key, QObject* object)
{
    (void)key;
    if (auto* window = dynamic_cast<FormWindow*>(object)) {
        AccessibleRole role = AccessibleRole::Window;
        if (AccessibleSource* source = AccessibleSourceOf(window))
            role = source->AccessibleWindowRole();
        return new AccessibleWindow(window, ToQtRole(role));
    }
    if (auto* canvas = dynamic_cast<Canvas*>(object))
        return new AccessibleClient(canvas);
    return AccessibleApplicationFor(object);
}

}  // namespace

AccessibleSource* AccessibleSourceOf(const QWidget* widget)
{
    auto* window = widget ? dynamic_cast<FormWindow*>(widget->window()) : nullptr;
    return window && window->Owner() ? dynamic_cast<AccessibleSource*>(window->Owner()) : nullptr;
}

void InstallAccessibility()
{
    Session::Accessibility& state = State();
    if (state.installed)
        return;
    state.installed = true;
    QAccessible::installFactory(&Factory);
    ReplaceAccessibleApplication();
    state.previousHandler = QAccessible::installUpdateHandler(&Filter);
}

QAccessibleInterface* AccessibleInterfaceOf(const Control& control)
{
    DisplayList& list = DisplayList::Of(control);
    AccessibleSource* source = AccessibleSourceOf(list.Host());
    if (!source)
        return nullptr;
    int32_t position = -1;
    Dispatch("accessibility", [&] { position = source->AccessiblePosition(control); });
    return position < 0 ? nullptr : list.Accessible().InterfaceFor(control);
}

namespace {

// Tells the observer and the bridge of an event on a control that is in its form's tree; a
// control outside the tree (or with nobody listening) sends nothing.
void NotifyAccessible(const Control& control, QAccessible::Event type)
{
    const AccessibleEventObserver& observer = State().observer;
    if (!observer && !QAccessible::isActive())
        return;
    QAccessibleInterface* iface = AccessibleInterfaceOf(control);
    if (!iface)
        return;
    QAccessibleEvent event(iface, type);
    if (observer)
        observer(event);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

void NotifyAccessibleFocus(const Control& control) { NotifyAccessible(control, QAccessible::Focus); }

void NotifyAccessibleCreated(const Control& control) { NotifyAccessible(control, QAccessible::ObjectCreated); }

bool RedirectFocus(QObject* focused, QAccessibleInterface*& target)
{
    target = nullptr;
    auto* widget = qobject_cast<QWidget*>(focused);
    if (!widget || !AccessibleClient::Hidden(widget))
        return false;
    if (AccessibleSource* source = AccessibleSourceOf(widget)) {
        const Control* c = nullptr;
        Dispatch("accessibility", [&] { c = source->AccessibleFocus(); });
        if (c)
            target = AccessibleInterfaceOf(*c);
    }
    return true;
}

AccessibleFocusBatch::AccessibleFocusBatch()
{
    ++State().focusBatch;
}

AccessibleFocusBatch::~AccessibleFocusBatch()
{
    Session::Accessibility& state = State();
    if (--state.focusBatch > 0 || state.heldFocus == 0)
        return;
    const QAccessible::Id id = state.heldFocus;
    state.heldFocus = 0;
    QAccessibleInterface* iface = QAccessible::accessibleInterface(id);
    if (!iface || !iface->isValid() || id == state.lastFocus)
        return;
    QAccessibleEvent event(iface, QAccessible::Focus);
    Forward(&event);
}

void SetAccessibleEventObserver(AccessibleEventObserver observer)
{
    State().observer = std::move(observer);
}

}  // namespace picpopup::forms
