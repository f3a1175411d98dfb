// The demo with three additions for window tests: every line the program adds to its event log is
// echoed on stdout, so a test driving it from outside can read the log it shows; every button
// press and key a window gets, and each show and hide of a window, is echoed too ("PRESS: x y
// width height, the frame's left, top, right and bottom margins, device pixel ratio, title", the
// point in the window's own pixels; "KEY: qt-key title"; "SHOW: title"; "HIDE: title"; "EXPOSE: title"
// each time the platform says a window is exposed), so a test on a desktop that tells no client
// where its windows are (Wayland) can find them with the pointer;
// when PROBE_ADD_ROW_FILE names a file, the menu gets one more row ("Added", key "added")
// each time that file appears (the probe deletes it), also while the menu is shown; and when
// PROBE_SHOW_MENU_FILE names a file, each time it appears holding "x y" the probe deletes it and
// shows the menu itself, with no input, at that point of Form1's window (its own pixels, the
// menu bar's top left at 0 0), saying so first ("ASKED: x y, the frame's left and top margins")
// and then giving the menu's size ("MENU: width height"), or, holding "hide", hides it.
#include "Form1.h"
#include "forms/FormWindow_p.h"

#include <picpopup/forms/Application.h>
#include <picpopup/forms/FormPrivate.h>
#include <picpopup/forms/Screen.h>

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <cstdio>

using namespace picpopup;

namespace {

class InputEcho : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // The event first: only the receivers of the events echoed are looked at. (Qt 6.4's
        // Wayland platform can deliver a call its frame thread posted to a platform window
        // that it has deleted meanwhile.)
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Expose: break;
        default: return false;
        }
        if (!watched->isWindowType())
            return false;
        const auto* window = static_cast<QWindow*>(watched);
        const QByteArray title = window->title().toUtf8();
        if (e->type() == QEvent::MouseButtonPress) {
            const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
            const QMargins frame = window->frameMargins();
            std::printf("PRESS: %d %d %d %d %d %d %d %d %g %s\n", at.x(), at.y(), window->width(), window->height(),
                        frame.left(), frame.top(), frame.right(), frame.bottom(), window->devicePixelRatio(),
                        title.constData());
        } else if (e->type() == QEvent::KeyPress) {
            std::printf("KEY: %d %s\n", static_cast<QKeyEvent*>(e)->key(), title.constData());
        } else if (e->type() == QEvent::Show || e->type() == QEvent::Hide) {
            std::printf("%s: %s\n", e->type() == QEvent::Show ? "SHOW" : "HIDE", title.constData());
        } else if (e->type() == QEvent::Expose && window->isExposed()) {
            std::printf("EXPOSE: %s\n", title.constData());
        } else {
            return false;
        }
        std::fflush(stdout);
        return false;
    }
};

// The demo's event log, found as a reader finds it: the list called "Event log" in Form1's window
// (loading the form to get there). A line's text arrives after its row, so a line is echoed when
// its item is set.
void EchoEventLog(Form1& form)
{
    for (QTableWidget* list : forms::FormPrivate::Window(form).findChildren<QTableWidget*>()) {
        if (list->accessibleName() != QLatin1String("Event log"))
            continue;
        QObject::connect(list->model(), &QAbstractItemModel::dataChanged, list,
                         [list](const QModelIndex& first, const QModelIndex& last) {
                             for (int row = first.row(); row <= last.row(); ++row) {
                                 if (const QTableWidgetItem* item = list->item(row, 0)) {
                                     std::printf("LST: %s\n", item->text().toUtf8().constData());
                                     std::fflush(stdout);
                                 }
                             }
                         });
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const QString addRowFile = qEnvironmentVariable("PROBE_ADD_ROW_FILE");
    const QString showMenuFile = qEnvironmentVariable("PROBE_SHOW_MENU_FILE");
    return forms::Run(argc, argv, [addRowFile, showMenuFile] {
        static InputEcho echo;
        QCoreApplication::instance()->installEventFilter(&echo);
        auto form = std::make_unique<Form1>();
        EchoEventLog(*form);
        if (!addRowFile.isEmpty()) {
            Form1* f = form.get();
            auto* poll = new QTimer(QCoreApplication::instance());
            QObject::connect(poll, &QTimer::timeout, [f, addRowFile] {
                if (QFile::exists(addRowFile) && QFile::remove(addRowFile) && f->Menu())
                    f->Menu()->AddItem(QStringLiteral("Added"), nullptr, QStringLiteral("added"));
            });
            poll->start(20);
        }
        if (!showMenuFile.isEmpty()) {
            Form1* f = form.get();
            auto* poll = new QTimer(QCoreApplication::instance());
            QObject::connect(poll, &QTimer::timeout, [f, showMenuFile] {
                QFile request(showMenuFile);
                if (!request.open(QIODevice::ReadOnly))
                    return;
                const QList<QByteArray> words = request.readAll().simplified().split(' ');
                request.close();
                const forms::FormWindow* w = forms::Application::FromHandle(f->hWnd());
                if (words == QList<QByteArray>{"hide"} && request.remove() && f->Menu()) {
                    f->Menu()->HideMenu();
                    return;
                }
                if (words.size() != 2 || !request.remove() || !w || !f->Menu())
                    return;
                const QPoint at(words[0].toInt(), words[1].toInt());
                const QPoint global = w->mapToGlobal(at);
                const QMargins frame = w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins();
                std::printf("ASKED: %d %d %d %d\n", at.x(), at.y(), frame.left(), frame.top());
                std::fflush(stdout);
                f->Menu()->ShowMenu(static_cast<int32_t>(std::lround(global.x() * forms::Screen::TwipsPerPixelX())),
                                    static_cast<int32_t>(std::lround(global.y() * forms::Screen::TwipsPerPixelY())));
                if (const forms::FormWindow* menu = forms::Application::FromHandle(f->Menu()->hWnd())) {
                    std::printf("MENU: %d %d\n", menu->width(), menu->height());
                    std::fflush(stdout);
                }
            });
            poll->start(20);
        }
        return form;
    });
}
