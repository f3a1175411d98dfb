#include "Application.h"

#include "Dispatch.h"
#include "Form.h"
#include "FormWindow.h"
#include "Platform.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

namespace forms {

namespace {

// Wayland cannot place the menu: use XWayland when there is one.
void ChoosePlatform()
{
    PreferXWayland();
}

bool HaveDisplay()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

void SetQuitWhenNoFormLoaded(bool on)
{
    FormWindow::setQuitWhenNoneLoaded(on);
}

int Run(int argc, char** argv, const std::function<std::unique_ptr<Form>()>& makeStartupForm)
{
    ChoosePlatform();
    const char* name = (argc > 0 && argv[0]) ? argv[0] : "program";
    if (!HaveDisplay()) {
        std::fprintf(stderr, "%s: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n", name);
        return 1;
    }
    QApplication app(argc, argv);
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
    if (started && !FormWindow::All().empty())
        status = QApplication::exec();
    SetQuitWhenNoFormLoaded(false);
    startup.reset();
    // Windows unloaded from inside a handler are deleted after the dispatch: do it now, while
    // the application object still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}

}  // namespace forms
