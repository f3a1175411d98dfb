#include "forms/FormWindow_p.h"
#include "forms/KeyPreview_p.h"
#include "forms/Session_p.h"

#include <picpopup/forms/Dispatch.h>
#include <picpopup/forms/Keys.h>

#include <QApplication>
#include <QKeyEvent>

namespace picpopup::forms {

namespace {

constexpr const char* kPreview = "forms_keyPreview";

}  // namespace

// One filter on the application for every previewing window. Qt hands a key to the focus widget
// first and then to its parents; only that first delivery is previewed, so a key reaches the form
// once.
class KeyPreviewFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        if (widget != focus && !(focus == nullptr && widget->isWindow()))
            return false;
        auto* window = dynamic_cast<FormWindow*>(widget->window());
        if (!window || !window->property(kPreview).toBool() || !window->Owner())
            return false;
        const auto* key = static_cast<QKeyEvent*>(e);
        int16_t code = KeyCodeOf(key->key());
        if (code == 0)
            return false;
        const int16_t shift = ShiftOf(key->modifiers());
        Dispatch("KeyDown", [&] {
            if (window->Owner())
                window->Owner()->WindowKeyDown(code, shift);
        });
        return code == 0;
    }
};

void PreviewKeys(QWidget& window)
{
    KeyPreviewFilter*& filter = Session::Get().keyPreview;
    if (!filter) {
        filter = new KeyPreviewFilter;
        filter->setParent(QCoreApplication::instance());
        QObject::connect(QCoreApplication::instance(), &QObject::destroyed,
                         [] { Session::Get().keyPreview = nullptr; });
        QCoreApplication::instance()->installEventFilter(filter);
    }
    window.setProperty(kPreview, true);
}

}  // namespace picpopup::forms
