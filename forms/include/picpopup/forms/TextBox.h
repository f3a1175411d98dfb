#pragma once

#include <picpopup/forms/Windowed.h>

#include <QString>

#include <functional>

class QLineEdit;

namespace picpopup::forms {

class TextBox : public WindowedControl {
public:
    explicit TextBox(const Surface& surface);
    ~TextBox() override;

    QString Text() const;
    void setText(const QString& text);
    // Whether the context-menu key or a right click opens the box's edit menu (Undo, Cut, Copy,
    // Paste, ...); true by default.
    void setEditMenu(bool enabled);

    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    // A key pressed while the box has the focus (KeyCode from Keys.h, Shift as ShiftOf gives
    // it, as for the pointer). A handler that sets KeyCode to 0 takes the key: the box does not
    // see it. Keys without a code (KeyCodeOf gives 0) are not reported.
    std::function<void(int16_t& KeyCode, int16_t Shift)> KeyDown;

private:
    class Watcher;
    TextBox(const Surface& surface, QLineEdit* edit);
    QLineEdit* edit_;
    Watcher* watcher_;
};

}  // namespace picpopup::forms
