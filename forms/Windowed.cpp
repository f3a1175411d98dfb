/*
 * Wraps a real Qt widget as a control on a form's client surface. The constructor parents, fonts
 * and shows the widget; the widget then belongs to that surface, which may destroy it first. The
 * operations on the widget therefore pass through RequireWidget, which raises an error instead of
 * touching a dead pointer.
 */
#include "forms/AccessibleClient_p.h"
#include "forms/FormWindow_p.h"

#include <picpopup/Error.h>
#include <picpopup/forms/Error.h>
#include <picpopup/forms/Screen.h>
#include <picpopup/forms/Windowed.h>

#include <QWidget>

#include <algorithm>
#include <vector>

namespace picpopup::forms {

WindowedControl::WindowedControl(const Surface& surface, QWidget* widget)
    : widget_(widget), guard_(widget), window_(&surface.window)
{
    widget_->setParent(&surface.window.Client());
    widget_->setFont(surface.font->QtFont());
    widget_->setProperty("forms_tabIndex", 0);
    widget_->show();
}

WindowedControl::~WindowedControl()
{
    // Null if the window has already destroyed its children, so the widget is not deleted twice.
    delete Widget();
}

bool WindowedControl::Live() const
{
    return Widget() && window_->Owner();
}

QWidget& WindowedControl::RequireWidget() const
{
    if (!Widget())
        Raise(ErrObjectUnloaded);
    return *widget_;
}

void WindowedControl::Move(float left, float top, float width, float height)
{
    QWidget& w = RequireWidget();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // The twips are stored as given, so Left() and the others return them free of pixel rounding.
    w.setGeometry(TwipsToPixels(left, top, width, height));
}

bool WindowedControl::Visible() const
{
    // isHidden, not isVisible: a control on a form not yet shown still counts as visible.
    return !RequireWidget().isHidden();
}

void WindowedControl::setVisible(bool visible)
{
    RequireWidget().setVisible(visible);
}

void WindowedControl::setTabIndex(int16_t index)
{
    RequireWidget();
    tabIndex_ = index;
    widget_->setProperty("forms_tabIndex", index);
    // Rebuild the chain of the window's focusable children in tab-index order.
    QWidget* parent = widget_->parentWidget();
    std::vector<QWidget*> chain;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && w->focusPolicy() != Qt::NoFocus)
            chain.push_back(w);
    }
    // Stable, so equal indexes keep their child order: indexes 2, 0, 0 give the two zeros as they
    // stood, then the 2. A widget without the property counts as 0.
    std::stable_sort(chain.begin(), chain.end(), [](QWidget* a, QWidget* b) {
        return a->property("forms_tabIndex").toInt() < b->property("forms_tabIndex").toInt();
    });
    // Links neighbours pairwise, A to B and then B to C; a chain of one or none needs no link.
    for (size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void WindowedControl::SetFocus()
{
    RequireWidget();
    // Activation is a round trip to the window system: ask only when it would change something.
    QWidget* top = widget_->window();
    if (top->isVisible() && !top->isActiveWindow())
        window_->Activate();
    if (!widget_->hasFocus())
        widget_->setFocus(Qt::OtherFocusReason);
}

void WindowedControl::setAccessibleName(const QString& name)
{
    RequireWidget().setAccessibleName(name);
}

void WindowedControl::setAccessibleHidden(bool hidden)
{
    RequireWidget().setProperty(AccessibleClient::kHiddenProperty, hidden);
}

}  // namespace picpopup::forms
