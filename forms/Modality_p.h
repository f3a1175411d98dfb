#pragma once

class QWindow;

namespace picpopup::forms {

// A popup stays usable whatever modal window the program shows, as Qt's own popups are: it
// becomes a transient of the newest modal window, which then no longer blocks it (a window
// belonging to the modal one is never blocked by it). Called when Qt blocks the popup: when a
// modal window opens while the popup exists, and when the popup shows while one is open.
void KeepPopupUnblocked(QWindow& popup);

}  // namespace picpopup::forms
