/*
 * Declares a text control over a QLineEdit, with optional focus callbacks fed by a private event
 * filter.
 */
#pragma once

#include "Windowed.h"

#include <QString>
#include <functional>

class QLineEdit;

namespace forms {

class TextBox : public WindowedControl {
public:
    explicit TextBox(const Surface& surface);
    ~TextBox() override;

    QString Text() const;
    void setText(const QString& text);

    std::function<void()> GotFocus;
    std::function<void()> LostFocus;

private:
    class Watcher;
    TextBox(const Surface& surface, QLineEdit* edit);
    QLineEdit* edit_;
    // Owned by the box, and refers back to it.
    Watcher* watcher_;
};

}  // namespace forms
