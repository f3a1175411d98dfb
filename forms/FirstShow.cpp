#include "forms/FormWindow_p.h"
#include "forms/ManagedPopup_p.h"
#include "forms/Session_p.h"
#include "forms/WindowFlags_p.h"
#include "forms/WindowPlacement_p.h"

#include <picpopup/forms/Dispatch.h>
#include <picpopup/forms/FirstShow.h>
#include <picpopup/forms/FormPrivate.h>
#include <picpopup/forms/Screen.h>

#include <QBackingStore>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <vector>

namespace picpopup::forms {

namespace {

using Pending = Session::PendingFirstShow;

void Prepare(FormWindow& window, const std::function<QSizeF()>& ready)
{
    // A window disposed of has no owner any more, and its form may be gone.
    if (!window.Owner() || window.isVisible())
        return;
    const QSizeF twips = ready();
    const QSize outer(TwipsToPixelsX(twips.width()), TwipsToPixelsY(twips.height()));
    // Which window manager runs: asked of the server once, and by the first show otherwise.
    (void)NormalBandNeedsManagedPopup();
    SetPopupMenuType(window);
    QBackingStore* store = window.backingStore();
    if (!store)
        return;
    // The size the form's Width and Height setters will give the window, as ResizeOuter limits
    // it; a frameless popup has no frame.
    store->resize(WithinDesktop(window, outer));
}

void PrepareAll()
{
    std::vector<Pending> now;
    now.swap(Session::Get().pendingFirstShow);
    for (const Pending& p : now)
        if (p.window)
            Dispatch("PrepareFirstShow", [&] { Prepare(*p.window, p.ready); });
}

}  // namespace

void PrepareFirstShow(Form& form, std::function<QSizeF()> ready)
{
    static const bool xcb = QGuiApplication::platformName() == QLatin1String("xcb");
    if (!xcb)
        return;
    std::vector<Pending>& pending = Session::Get().pendingFirstShow;
    QPointer<QTimer>& timer = Session::Get().firstShowTimer;
    FormWindow& window = FormPrivate::Window(form);
    if (!window.IsPopup() || (timer && !pending.empty() && pending.back().window == &window))
        return;
    if (!timer) {
        pending.clear();
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, &PrepareAll);
    }
    pending.push_back({&window, std::move(ready)});
    if (!timer->isActive())
        timer->start();
}

}  // namespace picpopup::forms
