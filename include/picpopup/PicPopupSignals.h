#pragma once

#include <picpopup/Global.h>
#include <picpopup/PicPopupEvents.h>

#include <QObject>
#include <QString>

namespace picpopup {

// A receiver that turns a PicPopup's events into Qt signals, for programs that would rather
// connect than derive:
//
//     auto* events = new PicPopupSignals(window);
//     menu.BindEvents(events);
//     QObject::connect(events, &PicPopupSignals::clicked, window, &Window::onMenuClicked);
//
// With the default (direct) connection every signal is emitted inside the event, before the
// menu goes on, exactly as a PicPopupEvents override would run. A queued connection delivers it
// after the event instead, which is the easy way to delete the menu from a click. Connecting,
// disconnecting or deleting connected objects from inside a slot is safe, as with any Qt signal.
//
// The adapter may be deleted while it is bound, in any way Qt allows (delete, deleteLater, with
// its parent), also from inside one of its own slots: the menu notices and stops calling it.
//
// An exception that leaves a directly connected slot is caught by the menu, reported once (a
// "picpopup" warning) under the event's name ("run-time error 340 in Click: ...") and goes no further; the slots
// connected after it are not called for that event. A queued slot runs from Qt's event loop like
// any other slot, where an exception must not escape (see PicPopup.h, "Errors").
class PICPOPUP_EXPORT PicPopupSignals : public QObject, public PicPopupEvents {
    Q_OBJECT
public:
    explicit PicPopupSignals(QObject* parent = nullptr);

Q_SIGNALS:
    // The row `index` (with its key `tag`) was clicked; the menu is already hidden.
    void clicked(int index, const QString& tag);
    // HideMenu ran (called by the program, or Escape). Not emitted when the menu hides on losing
    // the focus, after a click, or on DestroyMenu: hidden() is, for every way the menu goes.
    void closed();
    // Button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt, added together.
    void mouseDown(int index, const QString& tag, int button, int shift);
    void mouseUp(int index, const QString& tag, int button, int shift);
    // The pointer entered another row.
    void mouseMoved(int index, const QString& tag);
    // Beyond the menu's five events, as QMenu::aboutToHide: the shown menu has left the screen,
    // for any reason (a click: before clicked(); HideMenu or Escape: before closed(); the loss
    // of the focus; a close request; DestroyMenu). Once per show.
    void hidden();

private:
    void Click(int32_t index, QString& Tag) override;
    void Closed() override;
    void MouseDown(int32_t index, QString& Tag, int16_t& Button, int16_t& Shift) override;
    void MouseUp(int32_t index, QString& Tag, int16_t& Button, int16_t& Shift) override;
    void MouseMove(int32_t index, QString& Tag) override;
    void Hidden() override;
};

}  // namespace picpopup
