// Surface and ControlSet: what a template is given to create its controls, and what it returns.
#pragma once

#include <picpopup/forms/Font.h>

namespace picpopup::forms {

class DisplayList;
class FormWindow;

// What a form's template needs to create its controls: the display list for windowless
// controls, the window for windowed ones, and the form's font, which controls start with.
struct Surface {
    DisplayList& list;
    FormWindow& window;
    Font font;
};

// The controls of a loaded form, owned by its window and destroyed with it.
class ControlSet {
public:
    virtual ~ControlSet() = default;
};

}  // namespace picpopup::forms
