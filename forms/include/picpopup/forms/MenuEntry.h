#pragma once

#include <picpopup/forms/Surface.h>

#include <QPointer>
#include <QString>

#include <functional>

class QAction;

namespace picpopup::forms {

// A top-level entry of the form's menu bar without sub-entries: choosing it raises Click.
class MenuEntry {
public:
    explicit MenuEntry(const Surface& surface);
    ~MenuEntry();
    MenuEntry(const MenuEntry&) = delete;
    MenuEntry& operator=(const MenuEntry&) = delete;

    QString Caption() const;
    void setCaption(const QString& caption);

    std::function<void()> Click;

private:
    QAction* Action() const { return guard_ ? action_ : nullptr; }
    QAction& RequireAction() const;
    QAction* action_ = nullptr;
    QString caption_;
    FormWindow* window_ = nullptr;
    QPointer<QObject> guard_;
};

}  // namespace picpopup::forms
