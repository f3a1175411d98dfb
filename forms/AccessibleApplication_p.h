#pragma once

#include <QAccessibleApplication>

namespace picpopup::forms {

// The program as assistive technologies see it on Qt's Wayland platform: Qt's own application
// object, whose children are the top-level windows less the popups, and after them the shown
// form windows that are popups (the menu there is one, a popup of its owner). Off Wayland the
// menu is a top-level window of its own, and Qt's object lists it already.
class AccessibleApplication : public QAccessibleApplication {
public:
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
};

// The factory's part: the program's interface on Wayland, made for qApp; null otherwise.
QAccessibleInterface* AccessibleApplicationFor(QObject* object);

// Once the factory is installed: an application interface that Qt made before (the bridge asked
// for it before the first form loaded) is dropped, so that the next request makes ours.
void ReplaceAccessibleApplication();

}  // namespace picpopup::forms
