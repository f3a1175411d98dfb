// Process start to the first menu's pixels, on xcb: the harness spawns a small program (a window
// with a PicPopup, or the same with a QMenu: FirstMenuChild.h), presses the right button on its
// window as soon as the window has painted, and stops the clock when the DAMAGE reports since the
// menu began to paint cover the menu's rectangle on the screen, as the press rows do. Both
// programs are started the same way, from the same directory, one after the other in turn.
#include "DamageWatch.h"
#include "Fail.h"
#include "FakePointer.h"
#include "PressToPixels.h"

#include <QRegion>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace picpopup;

extern char** environ;

namespace bench {

namespace {

using Clock = DamageWatch::Clock;
constexpr double kWaitSeconds = 30.0;

[[noreturn]] void StartFail(const std::string& what) { Fail("process start to the first menu: " + what); }

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// The child's CLOCK_MONOTONIC stamp as the harness's clock (steady_clock is CLOCK_MONOTONIC).
Clock::time_point FromNs(long long ns) { return Clock::time_point(std::chrono::nanoseconds(ns)); }

std::string SelfDir()
{
    char buf[4096];
    const ssize_t len = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (len <= 0)
        StartFail("cannot read /proc/self/exe");
    buf[len] = '\0';
    const std::string p(buf);
    return p.substr(0, p.rfind('/'));
}

// One spawned program and the lines it writes on stdout.
class Child {
public:
    Child(const std::string& exe, bool verbose)
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            StartFail("pipe2");
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
        if (!verbose)
            posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
        started_ = Clock::now();
        const int rc = posix_spawn(&pid_, exe.c_str(), &fa, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&fa);
        close(fds[1]);
        fd_ = fds[0];
        if (rc != 0)
            StartFail("cannot start " + exe + ": " + std::strerror(rc));
    }
    ~Child()
    {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        close(fd_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    Clock::time_point Started() const { return started_; }

    // Reads what has arrived within `ms`; returns the next complete line starting with `tag`, or
    // an empty string. False once the program has closed its output (it ended).
    bool Poll(int ms, const char* tag, std::string* line)
    {
        line->clear();
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, ms) > 0) {
            char buf[512];
            const ssize_t got = read(fd_, buf, sizeof buf);
            if (got <= 0)
                return false;
            out_.append(buf, static_cast<size_t>(got));
        }
        for (size_t at = out_.find(tag); at != std::string::npos; at = out_.find(tag, at + 1)) {
            const size_t end = out_.find('\n', at);
            if ((at == 0 || out_[at - 1] == '\n') && end != std::string::npos) {
                *line = out_.substr(at, end - at);
                out_.erase(0, end + 1);
                return true;
            }
        }
        return true;
    }

private:
    pid_t pid_ = 0;
    int fd_ = -1;
    std::string out_;
    Clock::time_point started_;
};

struct Sample {
    double shown = 0, menu = 0, heapKiB = 0;
};

class StartRunner {
public:
    explicit StartRunner(bool verbose) : verbose_(verbose)
    {
        std::string why;
        if (!pointer_.Open(&why) || !watch_.Start({}, &why))
            StartFail(why);
    }

    // One run; returns once the program has ended and its windows have left the screen, so that
    // the next one starts alone (a menu going away where the next one appears would uncover the
    // screen there, and those reports would count for the next menu).
    Sample Once(const std::string& exe, const char* name)
    {
        const std::string what = std::string(name) + " program";
        unsigned long host = 0, menu = 0;
        const Sample s = Run(exe, what, &host, &menu);
        WaitGone(what, host, menu);
        return s;
    }

    // The program without a menu: only when its window first painted; returns once it has ended
    // and its window has left the screen.
    double ShownOnly(const std::string& exe, const char* name)
    {
        const std::string what = std::string(name) + " program";
        AwayFromWindows();
        unsigned long host = 0;
        double shown = 0;
        {
            Child child(exe, verbose_);
            const auto deadline = child.Started() + std::chrono::duration<double>(kWaitSeconds);
            shown = Ms(child.Started(), FromNs(WaitShown(child, what, deadline, &host)));
            if (verbose_)
                std::fprintf(stderr, "  %s: window painted at %.2f ms\n", what.c_str(), shown);
        }
        WaitGone(what, host, 0);
        return shown;
    }

private:
    // Out of the way of the window to come, so that it opens under no pointer.
    void AwayFromWindows()
    {
        pointer_.MoveTo(pointer_.ScreenRect().right() - 2, pointer_.ScreenRect().bottom() - 2);
        pointer_.Sync();
    }

    // Waits for the program's SHOWN line; returns its stamp and sets its window.
    template <class Deadline>
    static long long WaitShown(Child& child, const std::string& what, Deadline deadline, unsigned long* host)
    {
        std::string line;
        while (line.empty()) {
            if (!child.Poll(5, "SHOWN ", &line))
                StartFail(what + " ended before its window was shown");
            if (line.empty() && Clock::now() > deadline)
                StartFail(what + ": its window was not shown within the deadline");
        }
        long long shownNs = 0;
        std::sscanf(line.c_str(), "SHOWN %lld %lu", &shownNs, host);
        return shownNs;
    }

    // Until the ended program's windows (0: none) have left the screen.
    void WaitGone(const std::string& what, unsigned long host, unsigned long menu)
    {
        const auto deadline = Clock::now() + std::chrono::duration<double>(kWaitSeconds);
        while (!pointer_.WindowRect(host).isEmpty() || (menu != 0 && !pointer_.WindowRect(menu).isEmpty())) {
            if (Clock::now() > deadline)
                StartFail(what + ": its windows stayed on the screen after it ended");
            usleep(1000);
        }
    }

    Sample Run(const std::string& exe, const std::string& what, unsigned long* hostOut, unsigned long* menuOut)
    {
        AwayFromWindows();
        Child child(exe, verbose_);
        const auto deadline = child.Started() + std::chrono::duration<double>(kWaitSeconds);
        // 1. its window has painted
        unsigned long& host = *hostOut;
        const long long shownNs = WaitShown(child, what, deadline, &host);
        // 2. the press, 30 px into the window, once the server has the window under the pointer
        const QRect r = pointer_.WindowRect(host);
        if (r.isEmpty())
            StartFail(what + ": its window is not on the screen");
        pointer_.MoveTo(r.left() + 30, r.top() + 30);
        pointer_.Sync();
        while (pointer_.WindowUnderPointer() != host) {
            if (Clock::now() > deadline)
                StartFail(what + ": its window never came under the pointer");
            usleep(500);
        }
        const size_t from = watch_.Count();
        const Clock::time_point pressed = Clock::now();
        pointer_.Button(3, true);
        // 3. the menu began to paint, and its rectangle was wholly drawn since
        std::string line;
        long long menuNs = 0;
        unsigned long& menu = *menuOut;
        size_t heap = 0;
        Clock::time_point end;
        QRect target;
        bool done = false;
        while (!done) {
            if (menu == 0) {
                if (!child.Poll(1, "MENU ", &line))
                    StartFail(what + " ended before its menu painted");
                if (!line.empty())
                    std::sscanf(line.c_str(), "MENU %lld %lu %zu", &menuNs, &menu, &heap);
            } else {
                usleep(200);
            }
            if (menu != 0) {
                target = pointer_.WindowRect(menu) & pointer_.ScreenRect();
                QRegion covered;
                for (const DamageWatch::Report& rep : watch_.Since(from)) {
                    if (rep.at < FromNs(menuNs) || target.isEmpty())
                        continue;
                    covered += rep.rect & target;
                    if ((QRegion(target) - covered).isEmpty()) {
                        end = rep.at;
                        done = true;
                        break;
                    }
                }
            }
            if (!done && Clock::now() > deadline)
                StartFail(what + (menu == 0 ? ": the menu never began to paint" : ": the menu was never wholly drawn") +
                          " within the deadline");
            if (watch_.Broken())
                StartFail("the connection to the X server broke");
        }
        pointer_.Button(3, false);
        pointer_.Sync();
        Sample s;
        s.shown = Ms(child.Started(), FromNs(shownNs));
        s.menu = Ms(child.Started(), end);
        s.heapKiB = static_cast<double>(heap) / 1024.0;
        if (verbose_)
            std::fprintf(stderr, "  %s: window painted at %.2f ms, press at %.2f ms, menu began to paint at %.2f ms, "
                         "its %dx%d drawn at %.2f ms\n", what.c_str(), s.shown, Ms(child.Started(), pressed),
                         Ms(child.Started(), FromNs(menuNs)), target.width(), target.height(), s.menu);
        return s;  // the child ends here (SIGKILL), and its windows with its connection
    }

    bool verbose_;
    FakePointer pointer_;
    DamageWatch watch_;
};

}  // namespace

std::vector<PressSample> RunStartToMenu(const PressPlan& plan)
{
    std::vector<PressSample> out;
    if (plan.startRuns <= 0 || (!plan.pic && !plan.qmenu))
        return out;
    const std::string dir = SelfDir();
    StartRunner runner(plan.verbose);
    struct Program {
        const char* impl;
        std::string exe;
        bool on;
    } programs[3] = {{"PicPopup", dir + "/picpopup-bench-first-picpopup", plan.pic},
                     {"QMenu", dir + "/picpopup-bench-first-qmenu", plan.qmenu},
                     // The baseline, in turn with both, so measured only when they are.
                     {"none", dir + "/picpopup-bench-first-none", plan.pic && plan.qmenu}};
    // An unrecorded run of each first, which loads them into the page cache.
    for (int run = -1; run < plan.startRuns; ++run) {
        if (run >= 0)
            std::fprintf(stderr, "process start to the first menu, run %d/%d\n", run + 1, plan.startRuns);
        for (int k = 0; k < 3; ++k) {
            const int which = (k + (run < 0 ? 0 : run)) % 3;
            const Program& p = programs[which];
            if (!p.on)
                continue;
            if (which == 2) {
                const double shown = runner.ShownOnly(p.exe, "no-menu");
                if (run >= 0)
                    out.push_back({kStartBaselineMeasure, 6, p.impl, shown});
                continue;
            }
            const Sample s = runner.Once(p.exe, p.impl);
            if (run < 0)
                continue;
            out.push_back({kStartShownMeasure, 6, p.impl, s.shown});
            out.push_back({kStartMenuMeasure, 6, p.impl, s.menu});
            out.push_back({kStartHeapMeasure, 6, p.impl, s.heapKiB});
        }
    }
    return out;
}

}  // namespace bench
