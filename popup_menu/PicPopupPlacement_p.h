#pragma once

#include <QString>

namespace picpopup {

// Says once per program on stderr that the menu cannot place itself: on a Qt platform where
// windows have no screen position of their own (forms::PlatformPlacesWindows: Wayland) a menu
// is placed relative to its owner, a shown window of the program, and `hasOwner` says there is
// none. Returns true when it printed the message.
bool WarnIfCannotPlace(const QString& platformName, bool hasOwner);

}  // namespace picpopup
