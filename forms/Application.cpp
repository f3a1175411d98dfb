#include "forms/FormWindow_p.h"
#include "forms/Session_p.h"

#include <picpopup/forms/Application.h>
#include <picpopup/forms/Dispatch.h>
#include <picpopup/forms/Form.h>

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace picpopup::forms {

namespace {

std::vector<FormWindow*>& Registry()
{
    return Session::Get().windows;
}

// Qt's own -platform option (or --platform) names the platform as well as QT_QPA_PLATFORM does.
bool PlatformOnCommandLine(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    return false;
}

}  // namespace

bool HaveDisplay(int argc, char** argv)
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || PlatformOnCommandLine(argc, argv);
}

const std::vector<FormWindow*>& Application::Windows() { return Registry(); }

FormWindow* Application::FromHandle(int32_t hWnd)
{
    if (hWnd == 0)
        return nullptr;
    for (FormWindow* w : Registry()) {
        if (w->internalWinId() != 0 && static_cast<int32_t>(w->internalWinId()) == hWnd)
            return w;
    }
    return nullptr;
}

void Application::Add(FormWindow& window) { Registry().push_back(&window); }

void Application::Remove(FormWindow& window)
{
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), &window), all.end());
}

void Application::EndIfNoneLoaded()
{
    if (Registry().empty() && Session::Get().quitWhenNoneLoaded)
        QCoreApplication::exit(0);
}

void SetQuitWhenNoFormLoaded(bool on)
{
    Session::Get().quitWhenNoneLoaded = on;
}

int Run(int argc, char** argv, const std::function<std::unique_ptr<Form>()>& makeStartupForm,
        const ArgumentCheck& checkArguments)
{
    const char* name = (argc > 0 && argv[0]) ? argv[0] : "program";
    if (!HaveDisplay(argc, argv)) {
        std::fprintf(stderr, "%s: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n", name);
        return 1;
    }
    QApplication app(argc, argv);
    // QApplication has taken its own options out of argv by now.
    if (checkArguments)
        if (const std::optional<int> status = checkArguments(QCoreApplication::arguments()))
            return *status;
    QApplication::setQuitOnLastWindowClosed(false);
    SetQuitWhenNoFormLoaded(true);

    std::unique_ptr<Form> startup;
    bool started = false;
    Dispatch("Load", [&] {
        startup = makeStartupForm();
        startup->Show();
        started = true;
    });
    // A start-up form that failed to load has been reported; the program ends unsuccessfully.
    int status = started ? 0 : 1;
    if (started && !Application::Windows().empty())
        status = QApplication::exec();
    SetQuitWhenNoFormLoaded(false);
    startup.reset();
    // Windows unloaded from inside a handler are deleted after the dispatch: do it now, while
    // the application object still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}

}  // namespace picpopup::forms
