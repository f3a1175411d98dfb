// A program with a menu that quits on Qt's Wayland platform while Qt's Wayland event thread is
// slow to wake, as on a loaded machine, for test_exit_starved.sh. It shows a window, and once
// the window is on the screen it makes the event thread wait for the main thread (the thread is
// interrupted out of its poll, and then goes back to waiting for the main thread to prepare its
// next read), holds it there inside a signal handler, lets the main thread prepare that read
// and wake it, and quits at once: the application's teardown starts while the woken thread has
// not yet run, which is what a busy machine does to it now and then. The thread is let go
// HOLD_MS later; a program that settles the connection before it closes it ends then, one that
// does not hangs in QApplication's destructor.
//
// Prints "HELD" once the thread is held, and ends with status 0 once the application is gone;
// 3 when the program cannot set the case up (no such thread, it never waits), 77 when this Qt
// has no Wayland event thread to hold.
#include <picpopup/PicPopup.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <functional>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr long kHoldMs = 1500;  // far longer than a teardown takes, loaded or sanitized

std::atomic<int> holdMs{0};
std::atomic<bool> held{false};

void Hold(int)
{
    const long ms = holdMs.load();
    if (ms <= 0)
        return;
    held.store(true);
    timespec rest{ms / 1000, (ms % 1000) * 1000000L};
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &rest, &rest) != 0) {
    }
}

// Qt's Wayland event threads, in the order they were started: the first reads the connection's
// main queue for the main thread, the second dispatches frame callbacks itself.
QList<long> EventThreads()
{
    QList<long> ids;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& name : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(name) + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "WaylandEventThr")
            ids.append(name.toLong());
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The system call the thread is blocked in (the first field of /proc's syscall file).
long BlockedIn(long tid)
{
    QFile f(QStringLiteral("/proc/self/task/%1/syscall").arg(tid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const long call = f.readAll().split(' ').value(0).trimmed().toLong(&ok);
    return ok ? call : -1;
}

bool Poll(const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(10000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::usleep(1000);
    }
    return true;
}

int SetUpAndQuit(QWidget& window)
{
    const QList<long> threads = EventThreads();
    if (threads.isEmpty())
        return 77;
    const long reader = threads.first();
    struct sigaction action = {};
    action.sa_handler = Hold;
    sigemptyset(&action.sa_mask);
    if (sigaction(SIGUSR1, &action, nullptr) != 0)
        return 3;
    // Out of its poll: with no input read, it cancels its read and waits for the main thread
    // (this one, busy here) to prepare the next.
    if (syscall(SYS_tgkill, getpid(), reader, SIGUSR1) != 0
        || !Poll([&] { return BlockedIn(reader) == SYS_futex; })) {
        std::fprintf(stderr, "the Wayland event thread %ld never waited for the main thread\n", reader);
        return 3;
    }
    holdMs.store(kHoldMs);
    if (syscall(SYS_tgkill, getpid(), reader, SIGUSR1) != 0 || !Poll([] { return held.load(); })) {
        std::fprintf(stderr, "the Wayland event thread %ld could not be held\n", reader);
        return 3;
    }
    std::printf("HELD\n");
    std::fflush(stdout);
    // The main thread answers the thread's call: it prepares the read and wakes the held thread.
    QCoreApplication::sendPostedEvents();
    // Something for the compositor to answer, sent now (the main thread flushes, and prepares
    // no read while one is prepared): the answer wakes the frame callbacks' thread, which then
    // reads too, as it does at a teardown.
    window.hide();
    QCoreApplication::processEvents();
    QCoreApplication::quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    int status = 0;
    {
        QApplication app(argc, argv);
        QWidget window;
        window.setWindowTitle(QStringLiteral("exit while starved"));
        window.resize(200, 100);
        picpopup::PicPopup menu;
        menu.AddItem(QStringLiteral("Quit"));
        window.show();
        QTimer wait;
        QObject::connect(&wait, &QTimer::timeout, [&] {
            if (!window.windowHandle() || !window.windowHandle()->isExposed())
                return;
            wait.stop();
            status = SetUpAndQuit(window);
            if (status != 0)
                QCoreApplication::exit(status);
        });
        wait.start(10);
        const int ran = QApplication::exec();
        if (status == 0)
            status = ran;
    }
    std::printf("GONE %d\n", status);
    std::fflush(stdout);
    return status;
}
