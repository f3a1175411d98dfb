/*
 * Wraps a QPushButton as a form control with a caption and a replaceable click callback.
 */
#pragma once

#include <picpopup/forms/Windowed.h>

#include <QString>

#include <functional>

class QPushButton;

namespace picpopup::forms {

class CommandButton : public WindowedControl {
public:
    explicit CommandButton(const Surface& surface);

    QString Caption() const;
    void setCaption(const QString& caption);

    // Empty until assigned; calling it while empty throws std::bad_function_call.
    std::function<void()> Click;

private:
    CommandButton(const Surface& surface, QPushButton* button);
    QPushButton* button_;
};

}  // namespace picpopup::forms
