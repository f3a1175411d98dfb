#pragma once

#include <picpopup/PicPopupEvents.h>

#include <QObject>
#include <QString>

// A receiver that turns a PicPopup's events into Qt signals, for programs that would rather
// connect than derive:
//
//     PicPopupSignals events;
//     menu.BindEvents(&events);
//     QObject::connect(&events, &PicPopupSignals::clicked, window, &Window::onMenuClicked);
//
// With the default (direct) connection every signal is emitted inside the event, before the
// menu goes on, exactly as a PicPopupEvents override would run. A queued connection delivers it
// after the event instead, which is the easy way to delete the menu from a click. Connecting,
// disconnecting or deleting connected objects from inside a slot is safe, as with any Qt signal.
// The adapter must stay alive while it is bound: unbind it (BindEvents(nullptr)) or destroy the
// menu before destroying the adapter.
class PicPopupSignals : public QObject, public PicPopupEvents {
    Q_OBJECT
public:
    explicit PicPopupSignals(QObject* parent = nullptr);

Q_SIGNALS:
    // The row `index` (with its key `tag`) was clicked; the menu is already hidden.
    void clicked(int index, const QString& tag);
    // The menu was hidden without a click (HideMenu, or it lost the focus).
    void closed();
    // Button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt, added together.
    void mouseDown(int index, const QString& tag, int button, int shift);
    void mouseUp(int index, const QString& tag, int button, int shift);
    // The pointer entered another row.
    void mouseMoved(int index, const QString& tag);

private:
    void Click(int32_t index, QString& Tag) override;
    void Closed() override;
    void MouseDown(int32_t index, QString& Tag, int16_t& Button, int16_t& Shift) override;
    void MouseUp(int32_t index, QString& Tag, int16_t& Button, int16_t& Shift) override;
    void MouseMove(int32_t index, QString& Tag) override;
};
