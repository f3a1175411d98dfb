#pragma once

#include <QString>

namespace picpopup::forms {

// The menu places top-level windows at screen coordinates, which Wayland does not allow: in a
// Wayland session with XWayland at hand (an X display), use Qt's X11 platform unless the user
// chose one with QT_QPA_PLATFORM. Must run before the QApplication exists.
void PreferXWayland();

// The running Qt platform ("xcb", "wayland", "offscreen", ...).
QString PlatformName();

// Whether windows on that Qt platform can be put at a screen position (Wayland's cannot).
bool PlatformPlacesWindows(const QString& platformName);

}  // namespace picpopup::forms
