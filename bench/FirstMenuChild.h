#pragma once

// Shared by the two programs of the "process start to the first menu" rows, so that both start,
// show their window and report the same way; only the menu differs. A program builds its menu
// (six rows of an icon and "Item i") before it shows its window, as a real one does, and reports
// on stdout, in CLOCK_MONOTONIC nanoseconds, which the harness compares with the moment it spawned
// the process:
//   SHOWN <ns> <window id>        once the window's first paint pass has returned to the event loop
//   MENU <ns> <window id> <heap>  when the first other window begins to paint: the menu, shown by
//                                 the right press at the press's point; heap bytes in use then
// It then runs until the harness ends it. With --once it presses for itself: it shows the menu at
// (100, 100) once its window has painted, and exits when the menu begins to paint, which makes
// the whole program's way to its first menu one run for a profiler, e.g.
//   valgrind --tool=callgrind build-bench/bench/picpopup-bench-first-picpopup --once

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <ctime>
#include <functional>
#include <malloc.h>

namespace bench {

inline long long MonotonicNow()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// The window the user presses on: a flat fill and a line of text, as in the in-process rows.
class FirstMenuHost : public QWidget {
public:
    std::function<void(const QPoint& global)> onRightPress;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xd4, 0xd0, 0xc8));
        p.drawText(QPoint(200, 40), QStringLiteral("Right-click here"));
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::RightButton && onRightPress)
            onRightPress(e->globalPosition().toPoint());
    }
};

class FirstMenuReport : public QObject {
public:
    FirstMenuReport(const QWidget* host, bool once) : host_(host), once_(once) {}
    std::function<void(const QPoint& global)> press;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && watched->isWidgetType() && !menuSeen_) {
            const QWidget* top = static_cast<QWidget*>(watched)->window();
            if (top == host_ && !shownArmed_) {
                shownArmed_ = true;
                const unsigned long id = static_cast<unsigned long>(top->windowHandle()->winId());
                QTimer::singleShot(0, [this, id] {
                    std::printf("SHOWN %lld %lu\n", MonotonicNow(), id);
                    std::fflush(stdout);
                    if (once_ && press)
                        press(QPoint(100, 100));
                });
            } else if (top != host_ && top->windowHandle()) {
                menuSeen_ = true;
                const long long at = MonotonicNow();
                const struct mallinfo2 mi = mallinfo2();
                std::printf("MENU %lld %lu %zu\n", at, static_cast<unsigned long>(top->windowHandle()->winId()),
                            mi.uordblks + mi.hblkhd);
                std::fflush(stdout);
                if (once_)
                    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    const QWidget* host_;
    const bool once_;
    bool shownArmed_ = false;
    bool menuSeen_ = false;
};

// Runs the program: `build` makes the menu and returns the function that shows it at a point.
inline int RunFirstMenuProgram(int argc, char** argv,
                               const std::function<std::function<void(const QPoint&)>()>& build)
{
    QApplication app(argc, argv);
    // As in the harness: both menus paint at once, with no animation between.
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
    QApplication::setEffectEnabled(Qt::UI_FadeMenu, false);
    FirstMenuHost host;
    FirstMenuReport report(&host, QCoreApplication::arguments().contains(QStringLiteral("--once")));
    app.installEventFilter(&report);
    host.onRightPress = build();
    report.press = host.onRightPress;
    host.setWindowTitle(QStringLiteral("first menu of a program"));
    host.setGeometry(60, 60, 480, 360);
    host.show();
    return app.exec();
}

}  // namespace bench
