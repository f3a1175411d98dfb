#pragma once

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace forms {

class Form;

// Looks at the command line that Qt's own options (-platform, -style, ...) leave, program name
// first; a status it returns ends the program with that status before any form loads.
using ArgumentCheck = std::function<std::optional<int>(const QStringList& arguments)>;

// Runs the program: creates the start-up form, loads and shows it, and dispatches events until
// no form of the program is loaded any more. Returns the process exit status.
int Run(int argc, char** argv, const std::function<std::unique_ptr<Form>()>& makeStartupForm,
        const ArgumentCheck& checkArguments = {});

// Whether unloading the last loaded form ends the event loop (Run turns it on).
void SetQuitWhenNoFormLoaded(bool on);

}  // namespace forms
