#include "forms/FirstShow_p.h"

#include "forms/FormPrivate_p.h"
#include "forms/FormWindow_p.h"
#include <picpopup/forms/Screen.h>

#include <QBackingStore>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <vector>

namespace forms {

namespace {

struct Pending {
    QPointer<FormWindow> window;  // null once the window is gone
    QSize outer;
};

// The windows to ready when the event loop next runs. Rows are added to one menu at a time, so
// the same window asking again is the last one asked for: a request per row costs a comparison.
std::vector<Pending> pending;

void Prepare(FormWindow& window, QSize outer)
{
    if (!window.Owner() || window.isVisible())
        return;
    window.CreatePopupNative();
    QBackingStore* store = window.backingStore();
    if (!store)
        return;
    // The size the form's Width and Height setters will give the window: limited to the desktop
    // and to X11's 32767 pixels, as ResizeOuter limits it; a frameless popup has no frame.
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QSize limit = screen ? screen->virtualSize() : QSize(32767, 32767);
    store->resize(outer.boundedTo(limit.boundedTo(QSize(32767, 32767))).expandedTo(QSize(1, 1)));
}

void PrepareAll()
{
    std::vector<Pending> now;
    now.swap(pending);
    for (const Pending& p : now)
        if (p.window)
            Prepare(*p.window, p.outer);
}

}  // namespace

void PrepareFirstShow(Form& form, float widthTwips, float heightTwips)
{
    static const bool xcb = QGuiApplication::platformName() == QLatin1String("xcb");
    if (!xcb)
        return;
    FormWindow& window = FormPrivate::Window(form);
    if (!window.IsPopup())
        return;
    const QSize outer(TwipsToPixelsX(widthTwips), TwipsToPixelsY(heightTwips));
    if (!pending.empty() && pending.back().window == &window) {
        pending.back().outer = outer;
        return;
    }
    if (pending.empty())
        QTimer::singleShot(0, QCoreApplication::instance(), &PrepareAll);
    pending.push_back({&window, outer});
}

}  // namespace forms
