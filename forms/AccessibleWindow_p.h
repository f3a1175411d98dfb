#pragma once

#include <QAccessibleWidget>
#include <QList>

namespace picpopup::forms {

class AccessibleSource;
class FormWindow;

// A form's window as an accessible object. Its children are its windowed parts (the menu bar, the
// client surface when anything on it is exposed) followed by the windowless controls its form
// exposes (AccessibleSource), so a menu's rows are the menu window's own children.
class AccessibleWindow : public QAccessibleWidget {
public:
    AccessibleWindow(FormWindow* window, QAccessible::Role role);

    bool isValid() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    FormWindow* Window() const;
    AccessibleSource* Source() const;
    QList<QWidget*> Widgets() const;
    int32_t WindowlessCount() const;
};

}  // namespace picpopup::forms
