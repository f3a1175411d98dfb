#pragma once

namespace picpopup::forms {

// Hides, quietly, every shown popup that no screen shows any more: one left wholly outside the
// screens when a screen shrinks, moves or goes away. Its focus goes as on any focus loss, and its
// pointer grab with it, so the next press is the user's again. A popup that a screen still shows
// in part stays, as one shown across a screen's edge does. Installed once; later calls do nothing.
void WatchScreensForPopups();

}  // namespace picpopup::forms
