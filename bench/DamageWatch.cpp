/*
 * Collects damage rectangles with their arrival times. Start connects, agrees the extension
 * version, subscribes to the root window and only then launches the thread that runs Run. From
 * then on that thread reads the events and appends to reports_, while Since and Count copy from it
 * under the same mutex. Two atomics carry the stop request in and the broken connection out.
 */
#include "DamageWatch.h"

#include "XcbScreen.h"

#include <cstdlib>
#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

namespace bench {

DamageWatch::~DamageWatch()
{
    // The thread uses c_ until Run returns, so it is stopped and joined before the disconnect. A
    // wait in poll can delay this by about 100 ms.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (c_)
        xcb_disconnect(c_);
}

bool DamageWatch::Start(std::function<void()> onReport, std::string* why)
{
    xcb_screen_t* screen = ConnectToScreen(&c_, why);
    if (!screen)
        return false;
    const xcb_window_t root = screen->root;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c_, &xcb_damage_id);
    if (!ext || !ext->present) {
        *why = "the X server has no DAMAGE extension";
        return false;
    }
    eventBase_ = ext->first_event;
    // The version must be agreed before any other request of the extension.
    xcb_damage_query_version_reply_t* v =
        xcb_damage_query_version_reply(c_, xcb_damage_query_version(c_, 1, 1), nullptr);
    if (!v) {
        *why = "the X server did not answer the DAMAGE version query";
        return false;
    }
    std::free(v);
    // Raw rectangles: one report per drawing request, none merged away, nothing to acknowledge.
    xcb_generic_error_t* err = xcb_request_check(
        c_, xcb_damage_create_checked(c_, xcb_generate_id(c_), root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES));
    if (err) {
        std::free(err);
        *why = "the X server refused to report damage on the root window";
        return false;
    }
    // Set before the thread exists, so Run reads it and eventBase_ without a lock.
    onReport_ = std::move(onReport);
    thread_ = std::thread([this] { Run(); });
    return true;
}

void DamageWatch::Run()
{
    const int fd = xcb_get_file_descriptor(c_);
    while (!stop_) {
        bool any = false;
        // xcb reads whatever the socket holds at once; the batch arrived together.
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
            const auto now = Clock::now();
            // The top bit only marks events sent by a client; the rest is the type, counted from
            // the server's base.
            if ((e->response_type & 0x7f) == eventBase_ + XCB_DAMAGE_NOTIFY) {
                const auto* d = reinterpret_cast<const xcb_damage_notify_event_t*>(e);
                std::lock_guard<std::mutex> lock(mutex_);
                reports_.push_back({now, QRect(d->area.x, d->area.y, d->area.width, d->area.height)});
                any = true;
            }
            std::free(e);
        }
        // Called with the mutex released, so the callback may itself use Since or Count.
        if (any && onReport_)
            onReport_();
        if (xcb_connection_has_error(c_)) {
            // Set before the last callback, so that a waiter woken by it can see why no more
            // reports come.
            broken_ = true;
            if (onReport_)
                onReport_();
            return;
        }
        // A bounded wait, so that the destructor's stop is seen.
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 100);
    }
}

std::vector<DamageWatch::Report> DamageWatch::Since(size_t from) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // With 5 reports, from = 3 gives the last two and from = 5 gives none.
    if (from >= reports_.size())
        return {};
    return std::vector<Report>(reports_.begin() + static_cast<std::ptrdiff_t>(from), reports_.end());
}

size_t DamageWatch::Count() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return reports_.size();
}

}  // namespace bench
