#include "forms/FormWindow_p.h"
#include "forms/ScreenWatch_p.h"
#include "forms/Session_p.h"

#include <picpopup/forms/Application.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace picpopup::forms {

namespace {

bool OnSomeScreen(const QRect& r)
{
    const auto screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&](const QScreen* s) { return s->geometry().intersects(r); });
}

void HideUnseenPopups()
{
    // A copy: hiding a window runs the form's handlers, which may load or unload forms.
    const std::vector<FormWindow*> windows = Application::Windows();
    for (FormWindow* w : windows) {
        const auto& live = Application::Windows();
        if (std::find(live.begin(), live.end(), w) == live.end())
            continue;
        if (w->IsPopup() && w->isVisible() && !OnSomeScreen(w->OuterPixels()))
            w->RequestHide();
    }
}

// After the change has settled: Qt reports a resolution change as several steps.
void Check()
{
    QTimer::singleShot(0, qApp, &HideUnseenPopups);
}

void Watch(QScreen* screen)
{
    QObject::connect(screen, &QScreen::geometryChanged, qApp, &Check);
}

}  // namespace

void WatchScreensForPopups()
{
    bool& watching = Session::Get().watchingScreens;
    if (watching || !qApp)
        return;
    watching = true;
    for (QScreen* s : QGuiApplication::screens())
        Watch(s);
    QObject::connect(qApp, &QGuiApplication::screenAdded, qApp, [](QScreen* s) {
        Watch(s);
        Check();
    });
    QObject::connect(qApp, &QGuiApplication::screenRemoved, qApp, &Check);
}

}  // namespace picpopup::forms
