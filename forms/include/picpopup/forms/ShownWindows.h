#pragma once

#include <functional>

class QObject;

namespace picpopup::forms {

// True while a top-level window the program has shown (a popup's aside) waits for the window
// system to expose it, and so for its first paint.
bool ShownWindowAwaitsPaint();

// Makes ready what drawing text in the application's font needs (the font database, the font's
// engine), so that the first paint of a window that shows text does not wait for it.
void ReadyApplicationFont();

// Calls `then` once no shown top-level window waits for its first paint any more: after the
// expose that paints the last of them has been handled, and after what was posted from that
// paint. At once (on the next turn of the event loop) if none waits; 250 ms after the call at the
// latest, for a window that is never exposed (minimised, or on a desktop not in view). Never
// after `context` is gone.
void AfterShownWindowsPaint(QObject* context, std::function<void()> then);

}  // namespace picpopup::forms
