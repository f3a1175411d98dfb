#pragma once

// QCoreApplication::quit() in a program with a menu: Qt asks every visible top-level window to
// close first, and gives up the quit if one refuses.
#include "MenuWindow.h"
#include "PlainForm.h"
#include "SampleMenu.h"
#include "popup_menu/PicPopup_p.h"

#include <picpopup/forms/Application.h>

#include <QApplication>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

namespace quit_case {

// Fills a test's data table: the menu shown without the focus, shown with it, or hidden, over
// plain Qt windows (several, so that Qt reaches some of them only after the menu) or over a form.
inline void AddRows()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("form");
    for (const char* state : {"shown unfocused", "shown focused", "hidden"}) {
        QTest::addRow("%s, Qt windows", state) << QString::fromLatin1(state) << false;
        QTest::addRow("%s, a form", state) << QString::fromLatin1(state) << true;
    }
}

// The row's program: its windows, the menu in its state, a timer that calls quit(), and exec(),
// whose status goes to *status. A quit that is refused leaves exec() running until the deadline,
// which ends it with 1. settle, where given, runs once the program's window is active, before the
// menu takes the focus: on X11 it waits until the window manager has handled the activation
// requests it may still hold, one of which would otherwise take the focus back from the menu.
inline void Run(const QString& state, bool form, int* status, const std::function<void()>& settle = {})
{
    std::vector<std::unique_ptr<QWidget>> windows;
    std::unique_ptr<sample::PlainForm> owner;
    if (form) {
        owner = std::make_unique<sample::PlainForm>(QStringLiteral("quit test form"));
        owner->Show();
    } else {
        for (int i = 0; i < 4; ++i) {
            windows.push_back(std::make_unique<QWidget>());
            windows.back()->setWindowTitle(QStringLiteral("quit test %1").arg(i));
            windows.back()->resize(160, 100);
            windows.back()->show();
        }
        for (const auto& w : windows)
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }
    // A menu takes the focus only from a program that has it.
    if (state == QLatin1String("shown focused")) {
        QWidget* active = form ? picpopup::forms::Application::FromHandle(owner->hWnd()) : windows.back().get();
        QVERIFY(QTest::qWaitForWindowExposed(active));
        active->activateWindow();
        QTRY_VERIFY(active->isActiveWindow());
        if (settle)
            settle();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(active->isActiveWindow());
    }
    picpopup::PicPopup menu;
    sample::AddSampleRows(menu);
    menu.ShowMenu(4500, 4500);
    QWidget* client = sample::MenuClient(menu);
    QVERIFY(client);
    QVERIFY(QTest::qWaitForWindowExposed(client->window()));
    if (state == QLatin1String("shown focused")) {
        sample::SendMouse(client, QEvent::MouseMove, sample::CaptionOf(1));
        QTRY_VERIFY(client->window()->isActiveWindow());
    } else if (state == QLatin1String("hidden")) {
        menu.HideMenu();
    }

    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QTimer refused;
    refused.setSingleShot(true);
    QObject::connect(&refused, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    refused.start(15000);
    *status = QApplication::exec();

    // The menu hid and stays loaded; the windows closed (the form unloaded).
    QVERIFY(picpopup::PicPopupPrivate::get(menu).IsLoaded());
    QVERIFY(!picpopup::PicPopupPrivate::get(menu).Visible());
    for (const auto& w : windows)
        QVERIFY(!w->isVisible());
    if (owner)
        QVERIFY(!owner->IsLoaded());
    menu.DestroyMenu();
}

}  // namespace quit_case
