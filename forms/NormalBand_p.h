#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace picpopup::forms {

// No window manager stacks an override-redirect window: a popup stays where it was put, above
// every managed window mapped after it. For a popup in the normal band the layer does what the
// band means: each managed window that maps later goes above it. The watch asks, for each such
// window, which of the program's popups are in the normal band and shown (their X ids), and puts
// them just below the new window. It uses a connection of its own to the X server, so that its
// event mask on the root window and its errors (a window gone meanwhile) are not Qt's. Installed
// once; off X11 it does nothing.
void WatchNormalBand(std::function<std::vector<uint32_t>()> popupsInNormalBand);

// Puts a popup back on top of the stack after the watch's restacks, in their order.
void RaiseOverNormalBand(uint32_t popup);

}  // namespace picpopup::forms
