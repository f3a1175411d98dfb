// WindowedControl, the base of the controls that wrap a Qt widget; named after that family.
#pragma once

#include <picpopup/forms/Surface.h>

#include <QPointer>
#include <QString>

#include <cstdint>

class QWidget;

namespace picpopup::forms {

// Base of the controls that are real Qt widgets, children of the form's client surface.
// Geometry in twips, relative to the client area.
//
// A control's widget goes with its window, so a control whose widget is gone belongs to a form
// that was unloaded, and the layer's rule for those holds: every method that reads or writes
// the control fails with error 364 "Object was unloaded", for every windowed control and every
// method alike (RequireWidget). Its events simply stop (Live), and destroying it is fine.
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
    // The widget of a method that needs it; once it is gone, fails with 364 (see above).
    QWidget& RequireWidget() const;
    // Whether events may still reach handlers: not once the form is being unloaded.
    bool Live() const;

private:
    QWidget* widget_;
    QPointer<QObject> guard_;
    FormWindow* window_;
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    int16_t tabIndex_ = 0;
};

}  // namespace picpopup::forms
