/*
 * Times program starts by spawning a child with its stdout on a pipe and reading the clock stamp
 * it prints after its first paint. Each spawn is waited for and reaped before the next, so the
 * timed programs do not overlap. The two programs alternate in order, and their times go into the
 * Results that the table and targets read.
 */
#include "Startup.h"

#include "Fail.h"
#include "Probes.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace picpopup;

extern char** environ;

namespace bench {

namespace {

double MonotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e9 + static_cast<double>(ts.tv_nsec);
}

std::string SelfDir()
{
    char buf[4096];
    // readlink writes no terminator, so one byte is kept free for it.
    const ssize_t len = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (len <= 0)
        Fail("cannot read /proc/self/exe");
    buf[len] = '\0';
    std::string p(buf);
    return p.substr(0, p.rfind('/'));
}

// Spawns the program and returns milliseconds from just before the spawn to the moment it
// reports the end of its first paint (CLOCK_MONOTONIC is shared by all processes).
double StartupOnce(const std::string& exe, bool verbose)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        Fail("pipe2");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The duplicate on stdout survives the exec, while O_CLOEXEC closes both original pipe ends in
    // the child.
    posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
    if (!verbose)
        posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
    pid_t pid = 0;
    const double t0 = MonotonicNs();
    const int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    // With the parent's write end open, read would never report end of file after the child exits.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        Fail("cannot start " + exe + ": " + std::strerror(rc));
    }
    std::string out;
    char buf[256];
    const auto start = Clock::now();
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        // Wakes at least once a second, so the 30 second limit below is checked even if the child
        // stays silent.
        const int r = poll(&p, 1, 1000);
        if (r > 0) {
            const ssize_t got = read(fds[0], buf, sizeof buf);
            if (got <= 0)
                break;
            out.append(buf, static_cast<size_t>(got));
        } else if (r < 0 && errno != EINTR) {
            break;
        }
        if (Seconds(start, Clock::now()) > 30) {
            // Output received before the kill is still searched for the stamp below.
            kill(pid, SIGKILL);
            break;
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const size_t at = out.find("FIRSTPAINT ");
    if (at == std::string::npos)
        Fail(exe + " did not report its first paint (exit status " + std::to_string(status) + ")");
    // Skips the 11 characters of the tag, its space included; both stamps are nanoseconds, so
    // dividing by 1e6 gives milliseconds.
    const double t1 = std::strtod(out.c_str() + at + 11, nullptr);
    return (t1 - t0) / 1e6;
}

}  // namespace

void RunStartup(const Options& opt, Results& res)
{
    const std::string dir = SelfDir();
    const std::string demo = dir + "/picpopup-bench-demo", bare = dir + "/picpopup-bench-bare";
    StartupOnce(demo, opt.verbose);  // unrecorded: loads both into the page cache
    StartupOnce(bare, opt.verbose);
    for (int i = 0; i < opt.startupRuns; ++i) {
        std::fprintf(stderr, "start-up run %d/%d\n", i + 1, opt.startupRuns);
        const bool demoFirst = i % 2 == 0;
        for (int k = 0; k < 2; ++k) {
            // Run 0 goes demo then bare, run 1 bare then demo, so neither always has the first
            // place.
            const bool doDemo = (k == 0) == demoFirst;
            const double ms = StartupOnce(doDemo ? demo : bare, opt.verbose);
            // The bare program is filed as QMenu so that it lands in the column the ratio divides
            // by.
            res.Add("start-up, ms (exec → first paint)", 0, doDemo ? "PicPopup" : "QMenu", ms);
        }
    }
}

}  // namespace bench
