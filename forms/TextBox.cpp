#include "TextBox.h"

#include "Dispatch.h"

#include <QEvent>
#include <QLineEdit>

namespace forms {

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
        return QObject::eventFilter(watched, e);
    }

private:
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
    if (Widget())
        Widget()->removeEventFilter(watcher_);
    delete watcher_;
}

QString TextBox::Text() const { return Widget() ? edit_->text() : QString(); }

void TextBox::setText(const QString& text)
{
    if (Widget())
        edit_->setText(text);
}

}  // namespace forms
