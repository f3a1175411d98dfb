#pragma once

#include <picpopup/forms/Surface.h>

#include <QPointer>
#include <QString>
#include <cstdint>

class QWidget;

namespace forms {

// Base of the controls that are real Qt widgets, children of the form's client surface.
// Geometry in twips, relative to the client area.
class WindowedControl {
public:
    WindowedControl(const WindowedControl&) = delete;
    WindowedControl& operator=(const WindowedControl&) = delete;
    virtual ~WindowedControl();

    void Move(float left, float top, float width, float height);
    float Left() const { return left_; }
    float Top() const { return top_; }
    float Width() const { return width_; }
    float Height() const { return height_; }
    bool Visible() const;
    void setVisible(bool visible);
    int16_t TabIndex() const { return tabIndex_; }
    // Tab order follows the tab indexes; the lowest one gets the focus when the form is shown.
    void setTabIndex(int16_t index);
    // Gives the control the keyboard focus, activating its window.
    void SetFocus();
    // What assistive technologies call the control; and whether they see it at all (a control
    // that only holds the focus for its window, such as the menu's off-screen text box, is
    // hidden, and its focus is announced as its window's focused windowless child).
    void setAccessibleName(const QString& name);
    void setAccessibleHidden(bool hidden);

protected:
    WindowedControl(const Surface& surface, QWidget* widget);
    // Null once Qt has destroyed the widget (with its window).
    QWidget* Widget() const { return guard_ ? widget_ : nullptr; }
    // Whether events may still reach handlers: not once the form is being unloaded.
    bool Live() const;

private:
    QWidget* widget_;
    QPointer<QObject> guard_;
    FormWindow* window_;
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    int16_t tabIndex_ = 0;
};

}  // namespace forms
