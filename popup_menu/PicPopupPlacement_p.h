#pragma once

#include <QString>

namespace picpopup {

// Says once per program on stderr that the menu cannot place itself on this Qt platform (see
// forms::PlatformPlacesWindows). Returns true when it printed the message.
bool WarnIfCannotPlace(const QString& platformName);

}  // namespace picpopup
