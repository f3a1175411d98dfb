#pragma once

namespace picpopup::forms {

// Whether a pointer grab asked for now would be granted: no other client holds one. Qt reports
// a grab that another client's grab refused as taken, so a popup asks this first. It tries a grab
// on a connection of its own and lets it go at once. True off X11, and where it cannot tell.
bool PointerGrabFree();

}  // namespace picpopup::forms
