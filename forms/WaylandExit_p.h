#pragma once

namespace picpopup::forms {

// A program on Qt's Wayland platform that quits from inside an input handler (a menu row's
// Click) could hang in QApplication's destructor: the input was dispatched right after Qt's
// main thread had prepared the next read of the connection for Qt's Wayland event thread and
// woken it, and when that thread was slow to wake (a loaded machine) it saw the stop before the
// read. It then ended without reading or cancelling, and the other event thread (frame
// callbacks) waited for that read for ever, and the main thread for it. Qt 6.4 does this.
//
// Once installed, the QApplication destructor makes one round trip to the compositor before
// Qt's Wayland platform goes: the round trip's read waits for every prepared read, so the event
// thread has read and is past the point where a stop could strand its read. Harmless off
// Wayland and again.
void SettleWaylandAtExit();

}  // namespace picpopup::forms
