/*
 * Tells callers whether the program is currently responding to the keyboard. A filter on the
 * application raises a flag on key events and drops it on mouse, touch and tablet presses, while a
 * queued call drops it after a key. AnsweringKey finds the filter through the session and returns
 * false until WatchKeyInput has installed it, which needs an existing application object.
 */
#include "forms/Session_p.h"

#include <picpopup/forms/KeyInput.h>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace picpopup::forms {

class KeyInputWatch : public QObject {
public:
    bool answering = false;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
            Note(true);
            break;
        case QEvent::ContextMenu:
            Note(static_cast<QContextMenuEvent*>(e)->reason() == QContextMenuEvent::Keyboard);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            Note(false);
            break;
        default:
            break;
        }
        // The base returns false, so watching never swallows an event.
        return QObject::eventFilter(watched, e);
    }

private:
    // The key's handling ends when the loop goes round: a call queued now runs after it.
    void Note(bool key)
    {
        answering = key;
        // One queued reset serves several key events: a ShortcutOverride and the KeyPress after it
        // share a single call.
        if (!key || resetQueued_)
            return;
        resetQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                resetQueued_ = false;
                answering = false;
            },
            Qt::QueuedConnection);
    }

    bool resetQueued_ = false;
};

bool AnsweringKey()
{
    const KeyInputWatch* watch = Session::Get().keyInput;
    return watch && watch->answering;
}

void WatchKeyInput()
{
    KeyInputWatch*& watch = Session::Get().keyInput;
    if (watch || !QCoreApplication::instance())
        return;
    watch = new KeyInputWatch;
    // Goes with the application, which may be created again (tests do).
    watch->setParent(QCoreApplication::instance());
    // Clearing the session's pointer keeps AnsweringKey off a deleted watch and lets a later
    // WatchKeyInput create another.
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] { Session::Get().keyInput = nullptr; });
    QCoreApplication::instance()->installEventFilter(watch);
}

}  // namespace picpopup::forms
