/*
 * Wraps a QLineEdit as a forms control. An event filter on the edit turns its focus and key events
 * into the box's callbacks, each run through Dispatch; a callback that is not set leaves the event
 * to Qt. Text access first calls RequireWidget.
 */
#include <picpopup/forms/Dispatch.h>
#include <picpopup/forms/Keys.h>
#include <picpopup/forms/TextBox.h>

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace picpopup::forms {

class TextBox::Watcher : public QObject {
public:
    explicit Watcher(TextBox& box) : box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (!box_.Live())
            return false;
        if (e->type() == QEvent::FocusIn && box_.GotFocus)
            Dispatch("GotFocus", [&] { box_.GotFocus(); });
        else if (e->type() == QEvent::FocusOut && box_.LostFocus)
            Dispatch("LostFocus", [&] { box_.LostFocus(); });
        else if (e->type() == QEvent::KeyPress && box_.KeyDown)
            return KeyPress(*static_cast<QKeyEvent*>(e));
        return QObject::eventFilter(watched, e);
    }

private:
    // True when the handler took the key.
    bool KeyPress(QKeyEvent& e)
    {
        // The handler can change this local: setting it to 0 swallows the key, and any other value
        // lets the edit handle the original key unchanged.
        int16_t code = KeyCodeOf(e.key());
        // A key with no code goes straight to the edit, since 0 afterwards means taken.
        if (code == 0)
            return false;
        const int16_t shift = ShiftOf(e.modifiers());
        Dispatch("KeyDown", [&] { box_.KeyDown(code, shift); });
        return code == 0;
    }

    TextBox& box_;
};

TextBox::TextBox(const Surface& surface) : TextBox(surface, new QLineEdit) {}

TextBox::TextBox(const Surface& surface, QLineEdit* edit)
    : WindowedControl(surface, edit), edit_(edit), watcher_(new Watcher(*this))
{
    edit_->setFocusPolicy(Qt::StrongFocus);
    edit_->installEventFilter(watcher_);
}

TextBox::~TextBox()
{
    // The widget may have gone before the box. The watcher has no QObject parent, so it is deleted
    // here in either case.
    if (Widget())
        Widget()->removeEventFilter(watcher_);
    delete watcher_;
}

QString TextBox::Text() const
{
    RequireWidget();
    return edit_->text();
}

void TextBox::setText(const QString& text)
{
    RequireWidget();
    edit_->setText(text);
}

void TextBox::setEditMenu(bool enabled)
{
    RequireWidget();
    edit_->setContextMenuPolicy(enabled ? Qt::DefaultContextMenu : Qt::NoContextMenu);
}

}  // namespace picpopup::forms
