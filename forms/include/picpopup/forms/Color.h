#pragma once

#include <picpopup/Color.h>

#include <QColor>

namespace picpopup::forms {

// Raises ErrInvalidPropertyValue unless the value names a colour.
void CheckColor(ColorValue v);

// The colour to paint now, from the application palette for system colours.
QColor ResolveColor(ColorValue v);

}  // namespace picpopup::forms
