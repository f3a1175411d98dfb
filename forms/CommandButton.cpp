/*
 * Wraps a QPushButton as a windowed control, passing its clicked signal to the Click handler and
 * its caption straight to the widget.
 */
#include <picpopup/forms/CommandButton.h>
#include <picpopup/forms/Dispatch.h>

#include <QPushButton>

namespace picpopup::forms {

CommandButton::CommandButton(const Surface& surface) : CommandButton(surface, new QPushButton) {}

CommandButton::CommandButton(const Surface& surface, QPushButton* button)
    : WindowedControl(surface, button), button_(button)
{
    button_->setFocusPolicy(Qt::StrongFocus);
    button_->setAutoDefault(false);
    QObject::connect(button_, &QPushButton::clicked, button_, [this] {
        // A click with no handler set, or on a control that is not Live(), is dropped before
        // Dispatch.
        if (Click && Live())
            Dispatch("Click", [&] { Click(); });
    });
}

QString CommandButton::Caption() const
{
    RequireWidget();
    return button_->text();
}

void CommandButton::setCaption(const QString& caption)
{
    RequireWidget();
    button_->setText(caption);
}

}  // namespace picpopup::forms
