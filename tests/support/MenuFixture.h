#pragma once

#include "SampleMenu.h"

#include <QApplication>
#include <QCursor>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

// The six-entry sample menu that the demo builds, and a receiver that records every event.
namespace fixture {

using sample::AddSampleRows;
using sample::Icon;

// Records events as lines such as "MouseMove 2 tag=exit"; a hook may run inside each one.
struct Recorder : picpopup::PicPopupEvents {
    QStringList log;
    std::function<void(const QString& event, int32_t index)> inside;

    void Note(const QString& line, const QString& event, int32_t index)
    {
        log << line;
        if (inside)
            inside(event, index);
    }
    void Click(int32_t index, QString& Tag) override
    {
        Note(QStringLiteral("Click %1 tag=%2").arg(index).arg(Tag), QStringLiteral("Click"), index);
        Tag = QStringLiteral("changed");
    }
    void Closed() override { Note(QStringLiteral("Closed"), QStringLiteral("Closed"), -1); }
    void MouseDown(int32_t index, QString& Tag, int16_t& Button, int16_t& Shift) override
    {
        Note(QStringLiteral("MouseDown %1 tag=%2 button=%3 shift=%4").arg(index).arg(Tag).arg(Button).arg(Shift),
             QStringLiteral("MouseDown"), index);
        Tag = QStringLiteral("changed");
    }
    void MouseUp(int32_t index, QString& Tag, int16_t& Button, int16_t& Shift) override
    {
        Note(QStringLiteral("MouseUp %1 tag=%2 button=%3 shift=%4").arg(index).arg(Tag).arg(Button).arg(Shift),
             QStringLiteral("MouseUp"), index);
    }
    void MouseMove(int32_t index, QString& Tag) override
    {
        Note(QStringLiteral("MouseMove %1 tag=%2").arg(index).arg(Tag), QStringLiteral("MouseMove"), index);
        Tag = QStringLiteral("changed");
    }
};

// A fresh sample menu bound to a fresh Recorder for each test function of a test class that
// derives from this: its init() calls Start() and its cleanup() Stop(), which checks that no
// window outlives the test. The pointer is parked away from where the tests put their menus, so
// no hover comes in between.
struct SampleMenuTest {
    std::unique_ptr<picpopup::PicPopup> m;
    Recorder r;
    QWidget* client = nullptr;  // the menu's client surface, once a test has shown it

    void Start()
    {
        QCursor::setPos(790, 590);
        m = std::make_unique<picpopup::PicPopup>();
        r = Recorder();
        AddSampleRows(*m);
        m->BindEvents(&r);
    }
    void Stop()
    {
        m.reset();
        client = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    }
};

}  // namespace fixture
