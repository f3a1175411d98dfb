#pragma once

#include <QAccessibleWidget>
#include <QList>

namespace picpopup::forms {

// A form's client surface as an accessible object: its windowed controls, without those hidden
// from assistive technologies (WindowedControl::setAccessibleHidden).
class AccessibleClient : public QAccessibleWidget {
public:
    explicit AccessibleClient(QWidget* surface) : QAccessibleWidget(surface, QAccessible::Client) {}

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    // The child widgets of `parent` that assistive technologies see.
    static QList<QWidget*> ExposedChildren(const QWidget* parent);
    static bool Hidden(const QObject* widget);
    static const char* const kHiddenProperty;
};

}  // namespace picpopup::forms
