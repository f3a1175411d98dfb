#pragma once

#include <functional>

class QAccessibleEvent;
class QAccessibleInterface;
class QObject;
class QWidget;

namespace picpopup::forms {

class AccessibleSource;
class Control;

// Gives forms, their client surfaces and their windowless controls the accessible interfaces
// that assistive technologies walk, and moves the focus of controls hidden from them onto the
// windowless child that stands for it. Called when the first form loads; later calls do nothing.
void InstallAccessibility();

// Tells assistive technologies that this windowless control now has the focus. Costs nothing
// while none is listening.
void NotifyAccessibleFocus(const Control& control);

// Tells assistive technologies that this windowless control is a new child of its window (a
// reader hears "children-changed"). Costs nothing while none is listening.
void NotifyAccessibleCreated(const Control& control);

// The interface of a windowless control its form exposes, made on first use and deleted with the
// control; null for a control its form does not expose.
QAccessibleInterface* AccessibleInterfaceOf(const Control& control);

// What tells assistive technologies about the widget's form: the form of its window, if it offers
// that; null for a window being unloaded.
AccessibleSource* AccessibleSourceOf(const QWidget* widget);

// What a focus event on `focused` is announced as: the object itself (returns false), or, for a
// widget hidden from assistive technologies, its window's focused windowless child (`target`,
// null when none has the focus and nothing is announced).
bool RedirectFocus(QObject* focused, QAccessibleInterface*& target);

// While one exists, focus events are held back, and only the last one is told when the last
// batch ends (unless it repeats the focus told before): one user action that moves the focus more
// than once (a hover whose event handler selects a line of a list, then focuses the row) is
// announced once, where the focus ends up.
class AccessibleFocusBatch {
public:
    AccessibleFocusBatch();
    ~AccessibleFocusBatch();
    AccessibleFocusBatch(const AccessibleFocusBatch&) = delete;
    AccessibleFocusBatch& operator=(const AccessibleFocusBatch&) = delete;
};

// Test seam: sees every event the layer raises itself, whether or not anything listens.
using AccessibleEventObserver = std::function<void(QAccessibleEvent& event)>;
void SetAccessibleEventObserver(AccessibleEventObserver observer);

}  // namespace picpopup::forms
