#pragma once

#include <functional>
#include <memory>

namespace forms {

class Form;

// Runs the program: creates the start-up form, loads and shows it, and dispatches events until
// no form of the program is loaded any more. Returns the process exit status.
int Run(int argc, char** argv, const std::function<std::unique_ptr<Form>()>& makeStartupForm);

// Whether unloading the last loaded form ends the event loop (Run turns it on).
void SetQuitWhenNoFormLoaded(bool on);

}  // namespace forms
