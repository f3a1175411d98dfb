#pragma once

#include <QString>

namespace picpopup {

// Whether windows on this Qt platform can be put at a screen position (Wayland's cannot).
bool PlatformPlacesWindows(const QString& platformName);

// Says once per program on stderr that the menu cannot place itself on this platform. Returns
// true when it printed the message (the first time on such a platform).
bool WarnIfCannotPlace(const QString& platformName);

}  // namespace picpopup
