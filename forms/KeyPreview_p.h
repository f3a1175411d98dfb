#pragma once

class QWidget;

namespace picpopup::forms {

// Lets the form of `window` see each key pressed in it before the control with the focus does
// (WindowOwner::WindowKeyDown): the form's design asked for a key preview.
void PreviewKeys(QWidget& window);

}  // namespace picpopup::forms
