#pragma once

#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace picpopup::forms {

class Form;
class FormWindow;

// The program's lifetime: its loaded windows, found by their native handles, and the end of
// the program when the last of them goes.
class Application {
public:
    // Every loaded window of the program, in the order they loaded.
    static const std::vector<FormWindow*>& Windows();
    // The loaded window whose native window id is hWnd; null for any other handle.
    static FormWindow* FromHandle(int32_t hWnd);

    // A window's construction and disposal (FormWindow's own).
    static void Add(FormWindow& window);
    static void Remove(FormWindow& window);
    // Ends the event loop (status 0) when no window is loaded any more and Run asked for it.
    static void EndIfNoneLoaded();
};

// Looks at the command line that Qt's own options (-platform, -style, ...) leave, program name
// first; a status it returns ends the program with that status before any form loads.
using ArgumentCheck = std::function<std::optional<int>(const QStringList& arguments)>;

// Whether Qt has somewhere to open windows: a platform named (QT_QPA_PLATFORM or -platform) or a
// display (DISPLAY, WAYLAND_DISPLAY). Without one, Run ends at once with status 1.
bool HaveDisplay(int argc, char** argv);

// Runs the program: creates the start-up form, loads and shows it, and dispatches events until
// no form of the program is loaded any more. Returns the process exit status.
int Run(int argc, char** argv, const std::function<std::unique_ptr<Form>()>& makeStartupForm,
        const ArgumentCheck& checkArguments = {});

// Whether unloading the last loaded form ends the event loop (Run turns it on).
void SetQuitWhenNoFormLoaded(bool on);

}  // namespace picpopup::forms
