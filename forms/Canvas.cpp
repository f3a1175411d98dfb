#include "forms/Canvas_p.h"
#include "forms/FormWindow_p.h"
#include "forms/PopupFocus_p.h"

#include <picpopup/forms/Color.h>
#include <picpopup/forms/Dispatch.h>
#include <picpopup/forms/Keys.h>
#include <picpopup/forms/Screen.h>

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace picpopup::forms {

namespace {

int16_t ButtonsOf(Qt::MouseButtons bs)
{
    int16_t v = 0;
    if (bs & Qt::LeftButton) v |= 1;
    if (bs & Qt::RightButton) v |= 2;
    if (bs & Qt::MiddleButton) v |= 4;
    return v;
}

}  // namespace

Canvas::Canvas(FormWindow& window)
    : QWidget(&window), window_(window), list_(this, [this] {
          if (WindowOwner* owner = window_.Owner())
              Dispatch("Settle", [owner] { owner->WindowSettle(); });
      })
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

std::optional<Canvas::Pointer> Canvas::SurfacePointer(const QMouseEvent& e) const
{
    const bool move = e.type() == QEvent::MouseMove;
    const Pointer p{e.position().toPoint(), ButtonsOf(move ? e.buttons() : Qt::MouseButtons(e.button())),
                    ShiftOf(e.modifiers())};
    // A press a windowed control passed on (a button ignores the right button) is not a press on
    // the surface. The window system still delivers input queued before the window was hidden (a
    // fast second click, the second half of a double click): a hidden surface raises nothing,
    // neither for its controls nor for the form.
    if ((!move && p.button == 0) || !window_.Owner() || !isVisible() || childAt(p.pos))
        return std::nullopt;
    return p;
}

bool Canvas::HasFocusableControl() const
{
    const auto children = findChildren<QWidget*>();
    return std::any_of(children.begin(), children.end(),
                       [](const QWidget* w) { return w->focusPolicy() != Qt::NoFocus && w->isEnabled(); });
}

void Canvas::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    list_.PaintRegion(p, e->region(), ResolveColor(window_.BackColor()));
}

void Canvas::mouseMoveEvent(QMouseEvent* e)
{
    const std::optional<Pointer> p = SurfacePointer(*e);
    if (!p)
        return;
    if (PopupFocus* popup = window_.Popup(); popup && !popup->Grabbing() && window_.isActiveWindow())
        popup->TakeGrab();
    Dispatch("MouseMove", [&] { list_.PointerMove(p->pos, p->button, p->shift); });
}

void Canvas::mousePressEvent(QMouseEvent* e)
{
    // With a button held the surface keeps the pointer; a further press outside the window still
    // ends a focused popup.
    PopupFocus* popup = window_.Popup();
    if (popup && popup->Grabbing() && !window_.rect().contains(e->position().toPoint() + geometry().topLeft())) {
        popup->LoseFocus();
        return;
    }
    const std::optional<Pointer> p = SurfacePointer(*e);
    if (!p)
        return;
    Dispatch("MouseDown", [&] {
        if (list_.PointerPress(p->pos, p->button, p->shift))
            return;
        if (WindowOwner* owner = window_.Owner())
            owner->WindowMouseDown(p->button, p->shift, PixelsToTwipsX(p->pos.x()), PixelsToTwipsY(p->pos.y()));
    });
}

void Canvas::mouseReleaseEvent(QMouseEvent* e)
{
    const std::optional<Pointer> p = SurfacePointer(*e);
    if (!p)
        return;
    Dispatch("MouseUp", [&] { list_.PointerRelease(p->pos, p->button, p->shift); });
}

void Canvas::hideEvent(QHideEvent* e)
{
    list_.CancelCapture();
    QWidget::hideEvent(e);
}

}  // namespace picpopup::forms
