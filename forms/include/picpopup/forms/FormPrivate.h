#pragma once

#include <picpopup/forms/Form.h>

namespace picpopup::forms {

// A form's internals, for the layer's own code and for tests.
class FormPrivate {
public:
    // The controls if the form is loaded, else null; looking does not load it.
    static ControlSet* LoadedControlSet(const Form& form) { return form.LoadedControlSet(); }
    // The form's window, loading the form if it is not loaded.
    static FormWindow& Window(Form& form) { return form.Window(); }
};

// The controls of a form type with a nested Controls set, if loaded (null otherwise).
template <class F>
typename F::Controls* LoadedControls(F& form)
{
    return static_cast<typename F::Controls*>(FormPrivate::LoadedControlSet(form));
}

}  // namespace picpopup::forms
