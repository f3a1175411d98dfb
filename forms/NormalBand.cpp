#include "forms/ManagedPopup_p.h"
#include "forms/NormalBand_p.h"
#include "forms/Session_p.h"
#include "forms/X11Hints_p.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#ifdef FORMS_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

namespace picpopup::forms {

namespace {

// The native windows of the popups put in the normal band that are shown.
std::vector<uint32_t> ShownInNormalBand()
{
    std::vector<uint32_t> popups;
    for (const QPointer<QWidget>& w : Session::Get().inNormalBand)
        if (w && w->isVisible() && w->internalWinId())
            popups.push_back(static_cast<uint32_t>(w->internalWinId()));
    return popups;
}

}  // namespace

#ifdef FORMS_HAVE_XCB

namespace {

bool Contains(const std::vector<uint32_t>& v, uint32_t x)
{
    return std::find(v.begin(), v.end(), x) != v.end();
}

}  // namespace

class BandWatch {
public:
    explicit BandWatch(std::function<std::vector<uint32_t>()> popups) : popups_(std::move(popups))
    {
        c_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c_))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        // Event masks are kept per client: this one adds to no mask of Qt's.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c_);
        notifier_ = new QSocketNotifier(xcb_get_file_descriptor(c_), QSocketNotifier::Read, qApp);
        QObject::connect(notifier_, &QSocketNotifier::activated, qApp, [this] { Read(); });
    }

    // On the watch's own connection, so that the server takes it after every restack the
    // watch asked for before.
    void Raise(uint32_t popup)
    {
        if (xcb_connection_has_error(c_))
            return;
        const uint32_t values[] = {XCB_STACK_MODE_ABOVE};
        xcb_configure_window(c_, popup, XCB_CONFIG_WINDOW_STACK_MODE, values);
        xcb_flush(c_);
    }

    // Takes in every event the server sent before now: the windows mapped so far are not
    // later than a popup that goes to the normal band after this.
    void Settle()
    {
        if (xcb_connection_has_error(c_))
            return;
        free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        Read();
    }

private:
    void Read()
    {
        bool changed = false;
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
            switch (e->response_type & 0x7f) {
            case XCB_MAP_NOTIFY: {
                const auto* m = reinterpret_cast<const xcb_map_notify_event_t*>(e);
                if (!m->override_redirect && !popups_().empty()) {
                    later_[m->window] = 0;
                    changed = true;
                }
                break;
            }
            case XCB_CONFIGURE_NOTIFY: {
                // Window managers restack a window they have just mapped, among their own.
                changed |= later_.count(reinterpret_cast<const xcb_configure_notify_event_t*>(e)->window) > 0;
                break;
            }
            case XCB_UNMAP_NOTIFY:
                later_.erase(reinterpret_cast<const xcb_unmap_notify_event_t*>(e)->window);
                break;
            case XCB_DESTROY_NOTIFY:
                later_.erase(reinterpret_cast<const xcb_destroy_notify_event_t*>(e)->window);
                break;
            default:
                break;  // errors too: a window that went meanwhile is nobody's concern
            }
            free(e);
        }
        if (changed)
            Restack();
    }

    // Puts every popup of the normal band just below the lowest window mapped since it went
    // there, so that all of them are above it.
    void Restack()
    {
        const std::vector<uint32_t> popups = popups_();
        if (popups.empty()) {
            later_.clear();
            return;
        }
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, screen->root), nullptr);
        if (!tree)
            return;
        const xcb_window_t* children = xcb_query_tree_children(tree);  // bottom to top
        const int n = xcb_query_tree_children_length(tree);
        // Only the popups above it move, and a few times at most for each window: a window
        // manager that keeps override-redirect windows above its own (metacity) answers each
        // restack with one of its own, and is left the last word.
        xcb_window_t lowest = XCB_WINDOW_NONE;
        std::vector<uint32_t> above;
        for (int i = 0; i < n; ++i) {
            if (lowest == XCB_WINDOW_NONE && later_.count(children[i]))
                lowest = children[i];
            else if (lowest != XCB_WINDOW_NONE && Contains(popups, children[i]))
                above.push_back(children[i]);
        }
        free(tree);
        if (lowest == XCB_WINDOW_NONE || above.empty() || ++later_[lowest] > kMaxRestacks)
            return;
        for (const uint32_t popup : above) {
            const uint32_t values[] = {lowest, XCB_STACK_MODE_BELOW};
            xcb_configure_window(c_, popup, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
        }
        xcb_flush(c_);
    }

    std::function<std::vector<uint32_t>()> popups_;
    xcb_connection_t* c_ = nullptr;
    QSocketNotifier* notifier_ = nullptr;
    static constexpr int kMaxRestacks = 3;
    // Managed windows mapped while a popup is in the normal band, with how often a popup was
    // put below each.
    std::map<uint32_t, int> later_;
};

namespace {

void WatchNormalBand()
{
    BandWatch*& watch = Session::Get().normalBand;
    if (!watch && qApp && QGuiApplication::platformName() == QLatin1String("xcb"))
        watch = new BandWatch(&ShownInNormalBand);
}

// Puts a popup back on top of the stack after the watch's restacks, in their order.
void RaiseOverNormalBand(uint32_t popup)
{
    if (BandWatch* watch = Session::Get().normalBand)
        watch->Raise(popup);
}

void SettleNormalBand()
{
    if (BandWatch* watch = Session::Get().normalBand)
        watch->Settle();
}

}  // namespace

#else

namespace {
void WatchNormalBand() {}
void RaiseOverNormalBand(uint32_t) {}
void SettleNormalBand() {}
}  // namespace

#endif

bool SetPopupBand(QWidget& popup, bool topmost)
{
    std::vector<QPointer<QWidget>>& inNormalBand = Session::Get().inNormalBand;
    const bool wasInNormalBand = std::find(inNormalBand.begin(), inNormalBand.end(), &popup) != inNormalBand.end();
    inNormalBand.erase(std::remove_if(inNormalBand.begin(), inNormalBand.end(),
                                      [&](const QPointer<QWidget>& w) { return !w || w == &popup; }),
                       inNormalBand.end());
    if (!topmost) {
        if (!wasInNormalBand)
            SettleNormalBand();
        inNormalBand.push_back(&popup);
        if (NormalBandNeedsManagedPopup())
            return FollowPopupBand(popup);
        WatchNormalBand();
        return false;
    }
    const bool remapped = FollowPopupBand(popup);
    popup.raise();
    if (popup.internalWinId())
        RaiseOverNormalBand(static_cast<uint32_t>(popup.internalWinId()));
    return remapped;
}

bool FollowPopupBand(QWidget& popup)
{
    const auto id = static_cast<uint32_t>(popup.internalWinId());
    if (id == 0)
        return false;
    const std::vector<QPointer<QWidget>>& inNormalBand = Session::Get().inNormalBand;
    const bool managed = popup.isVisible() && NormalBandNeedsManagedPopup() &&
                         std::find(inNormalBand.begin(), inNormalBand.end(), &popup) != inNormalBand.end();
    if (managed == IsManagedPopup(id))
        return false;
    // The change unmaps a shown window for a moment, which loses its focus: a focused popup takes
    // it again, before Qt's late focus-out turns into a deactivation.
    const bool focused = popup.isVisible() && XInputFocus() == id;
    if (managed)
        ManagePopup(id, true);
    else
        UnmanagePopup(id, popup.isVisible());
    if (focused)
        SetXInputFocus(id);
    return popup.isVisible();
}

}  // namespace picpopup::forms
