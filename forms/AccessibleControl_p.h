#pragma once

#include <QAccessibleInterface>
#include <QPointer>
#include <QWidget>

namespace picpopup::forms {

class AccessibleSource;
class Control;
class FormWindow;
struct AccessibleNode;

// A windowless control as an accessible object, a child of its window. Everything is asked of
// the form (AccessibleSource) at the moment it is needed, nothing is kept: the interface holds
// the control and its surface only, and is deleted when the control goes (AccessibleChildren);
// Detach makes it inert even before that.
class AccessibleControl : public QAccessibleInterface,
                          public QAccessibleActionInterface,
                          public QAccessibleImageInterface {
public:
    AccessibleControl(const Control& control, QWidget& surface);

    void Detach() { control_ = nullptr; }
    const Control* Target() const { return control_; }
    const QWidget* Surface() const { return surface_.data(); }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    QString imageDescription() const override;
    QSize imageSize() const override;
    QPoint imagePosition() const override;

private:
    FormWindow* Window() const;
    AccessibleSource* Source() const;
    bool Describe(AccessibleNode& node) const;
    bool Shown() const;
    QRect ScreenRect(const Control& c) const;

    const Control* control_;
    QPointer<QWidget> surface_;
};

}  // namespace picpopup::forms

namespace picpopup::forms {

enum class AccessibleRole;
QAccessible::Role ToQtRole(AccessibleRole role);

}  // namespace picpopup::forms
