#pragma once

// Shared by the two start-up programs, so that both end their measurement the same way: at the
// first paint of the window with the given title, a zero timer fires once that paint pass (and
// its flush) has returned to the event loop; it prints CLOCK_MONOTONIC in nanoseconds, which the
// harness compares with the moment it spawned the process, and leaves without tearing down.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace bench {

class FirstPaintExit : public QObject {
public:
    explicit FirstPaintExit(QString title) : title_(std::move(title)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (!armed_ && e->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->window()->windowTitle() == title_) {
                armed_ = true;
                QTimer::singleShot(0, [] {
                    timespec ts{};
                    clock_gettime(CLOCK_MONOTONIC, &ts);
                    std::printf("FIRSTPAINT %lld\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
                    std::fflush(stdout);
                    _exit(0);
                });
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    QString title_;
    bool armed_ = false;
};

inline const char* kForm1Title = "Try PopUp Menu : Right Click on the Form";

}  // namespace bench
