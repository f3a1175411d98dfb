// The input focus as an X server gives it, for the fuzzer on Qt's offscreen platform.
//
// The offscreen platform activates every window it shows and keeps a window that was hidden as
// its focus window, so there a menu holds the focus from the moment it is shown, whatever its
// hover does, and a menu shown again cannot be activated at all. An X server gives the focus
// only to a window that asks for it (XSetInputFocus, which Qt's requestActivate makes), never for
// being mapped, and takes it back when the focused window is unmapped. Installed, this filter
// drops the platform's activation that comes with a show and reports the focus lost when the
// focus window hides, so the fuzzer sees whether a hover really asks for the focus.
#pragma once

#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>

class X11Focus : public QObject, public QWindowSystemEventHandler {
public:
    static void Install()
    {
        static X11Focus* focus = new X11Focus;
        QCoreApplication::instance()->installEventFilter(focus);
        QWindowSystemInterfacePrivate::installWindowSystemEventHandler(focus);
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!o->isWindowType() || (e->type() != QEvent::Show && e->type() != QEvent::Hide))
            return false;
        auto* w = static_cast<QWindow*>(o);
        // A QWindow is sent Show before the platform maps it, and Hide after it unmapped it.
        if (e->type() == QEvent::Show) {
            if (w->type() != Qt::ToolTip)  // the one kind the platform does not activate
                shown_.append(w);
        } else {
            shown_.removeAll(w);
            if (QGuiApplication::focusWindow() == w)
                QWindowSystemInterface::handleWindowActivated(nullptr, Qt::ActiveWindowFocusReason);
        }
        return false;
    }

    bool sendEvent(QWindowSystemInterfacePrivate::WindowSystemEvent* e) override
    {
        if (e->type == QWindowSystemInterfacePrivate::ActivatedWindow) {
            QWindow* w = static_cast<QWindowSystemInterfacePrivate::ActivatedWindowEvent*>(e)->activated.data();
            shown_.removeAll(nullptr);
            if (w && shown_.removeAll(w) > 0)
                return true;  // the activation that came with the show: not the X server's way
        }
        return QWindowSystemEventHandler::sendEvent(e);
    }

private:
    X11Focus() = default;
    // Windows shown whose platform activation has not been delivered yet.
    QList<QPointer<QWindow>> shown_;
};
