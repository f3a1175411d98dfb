// The demo with three additions for window tests: every line the program adds to its event log is
// echoed on stdout, so a test driving it from outside can read the log it shows; every button
// press and key a window gets, and each show and hide of a window, is echoed too ("PRESS: x y
// width height, the frame's left, top, right and bottom margins, device pixel ratio, title", the
// point in the window's own pixels; "KEY: qt-key title"; "SHOW: title"; "HIDE: title"), so a test on a
// desktop that tells no client where its windows are (Wayland) can find them with the pointer;
// and, when PROBE_ADD_ROW_FILE names a file, the menu gets one more row ("Added", key "added")
// each time that file appears (the probe deletes it), also while the menu is shown.
#include "Form1.h"

#include "forms/Application_p.h"
#include "forms/ListBox_p.h"
#include "forms/ListBoxObserver_p.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>
#include <cstdio>

namespace {

class InputEcho : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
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
        } else {
            return false;
        }
        std::fflush(stdout);
        return false;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    forms::SetListBoxAddItemObserver([](const QString& item) {
        std::printf("LST: %s\n", item.toUtf8().constData());
        std::fflush(stdout);
    });
    const QString addRowFile = qEnvironmentVariable("PROBE_ADD_ROW_FILE");
    return forms::Run(argc, argv, [addRowFile] {
        static InputEcho echo;
        QCoreApplication::instance()->installEventFilter(&echo);
        auto form = std::make_unique<Form1>();
        if (!addRowFile.isEmpty()) {
            Form1* f = form.get();
            auto* poll = new QTimer(QCoreApplication::instance());
            QObject::connect(poll, &QTimer::timeout, [f, addRowFile] {
                if (QFile::exists(addRowFile) && QFile::remove(addRowFile) && f->Menu())
                    f->Menu()->AddItem(QStringLiteral("Added"), nullptr, QStringLiteral("added"));
            });
            poll->start(20);
        }
        return form;
    });
}
