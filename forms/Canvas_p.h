#pragma once

#include "forms/DisplayList_p.h"

#include <QWidget>

#include <optional>

class QMouseEvent;

namespace picpopup::forms {

class FormWindow;

// The client surface of a form's window: paints the form's background and windowless controls
// and routes the pointer to them (or, where none takes a press, to the form).
class Canvas : public QWidget {
public:
    explicit Canvas(FormWindow& window);
    DisplayList& List() { return list_; }
    // Whether one of the windowed controls on the surface can take the keyboard focus.
    bool HasFocusableControl() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    // A pointer event in the layer's terms: button 1 left, 2 right, 4 middle (for a move, the
    // buttons held); shift 1 Shift, 2 Ctrl, 4 Alt.
    struct Pointer {
        QPoint pos;
        int16_t button;
        int16_t shift;
    };
    // The event as the surface takes it; none when it is not the surface's: the window is
    // being unloaded or hidden, the pointer is over a windowed control, or a press or release is
    // of a button the layer does not know.
    std::optional<Pointer> SurfacePointer(const QMouseEvent& e) const;

    FormWindow& window_;
    DisplayList list_;
};

}  // namespace picpopup::forms
