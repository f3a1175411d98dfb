#pragma once

// Everything drawn on the screen, as the X server reports it: a thread of its own reads the
// DAMAGE extension's reports for the root window (and so for every window on it) and stamps each
// rectangle with the moment it arrived. The program under test is not involved, so the figure is
// the same kind for any window, whichever toolkit drew it.

#include <QRect>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct xcb_connection_t;

namespace bench {

class DamageWatch {
public:
    using Clock = std::chrono::steady_clock;
    struct Report {
        Clock::time_point at;
        QRect rect;  // in screen coordinates
    };

    DamageWatch() = default;
    ~DamageWatch();
    DamageWatch(const DamageWatch&) = delete;
    DamageWatch& operator=(const DamageWatch&) = delete;

    // Connects and starts watching; false with *why set when the server cannot report damage.
    // onReport runs on the watching thread after each batch of reports.
    bool Start(std::function<void()> onReport, std::string* why);

    // The reports from index `from` on, in the order they arrived.
    std::vector<Report> Since(size_t from) const;
    size_t Count() const;
    // Whether the connection broke (the server went away).
    bool Broken() const { return broken_; }

private:
    void Run();

    xcb_connection_t* c_ = nullptr;
    int eventBase_ = 0;
    std::function<void()> onReport_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> broken_{false};
    mutable std::mutex mutex_;
    std::vector<Report> reports_;
    std::thread thread_;
};

}  // namespace bench
