#pragma once

class QWidget;

namespace forms {

// Asks the window manager to keep a top-level window out of the taskbar and the pager, by a
// request to the window manager once the window has been shown (Qt rewrites the state property
// of an unmapped window when it maps it). Window managers drop the state when a window is
// withdrawn, so this is asked again after every show. Only X11 has such a hint; elsewhere this
// does nothing.
void HintSkipTaskbar(QWidget& window);

}  // namespace forms
