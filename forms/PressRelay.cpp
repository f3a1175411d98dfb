#include "forms/PressRelay_p.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qwindowsysteminterface.h>

namespace picpopup::forms {

void RelayPress(const QWindow* popup, const QMouseEvent& press)
{
    const QPointF global = press.globalPosition();
    const ulong time = press.timestamp();
    const QPointingDevice* device = press.pointingDevice();
    const Qt::MouseButton button = press.button();
    const Qt::MouseButtons buttons = press.buttons();
    const Qt::KeyboardModifiers modifiers = press.modifiers();
    const QPointer<const QWindow> from(popup);
    // After the popup has gone, and after the input that came in with the press.
    QTimer::singleShot(0, qApp, [=] {
        // The window system says which window is on top there: a window of ours that another
        // program's window covers at that point is not found, nor is another program's.
        QWindow* target = QGuiApplication::topLevelAt(global.toPoint());
        if (!target || target == from || !target->isVisible())
            return;
        using Input = QWindowSystemInterface;
        const QPointF local = target->mapFromGlobal(global);
        // A release that the grab took too went to the popup already; the window gets one now.
        // One still to come goes where Qt sends a release: to the control that took the press.
        const bool released = !(QGuiApplication::mouseButtons() & button);
        // The press that ended the popup went to the popup: with the same button and time the
        // relayed one would count as the second press of a double click.
        QGuiApplicationPrivate::mousePressButton = Qt::NoButton;
        QPointer<QWindow> to(target);
        Input::handleMouseEvent<Input::SynchronousDelivery>(target, time, device, local, global, buttons, button,
                                                            QEvent::MouseButtonPress, modifiers);
        if (released && to)
            Input::handleMouseEvent<Input::SynchronousDelivery>(to, time, device, local, global, buttons & ~button,
                                                                button, QEvent::MouseButtonRelease, modifiers);
    });
}

}  // namespace picpopup::forms
