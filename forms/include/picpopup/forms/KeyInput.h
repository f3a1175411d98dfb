#pragma once

namespace picpopup::forms {

// Whether the program is answering a key: true while the input event being handled is a key
// press (or the shortcut or keyboard context-menu event Qt makes of one), until the event loop
// next goes round; false after a button of the pointer, and when nothing is being answered.
// A screen reader that listens to the keyboard has Qt post each key again once it has seen it:
// that copy counts as the key too.
bool AnsweringKey();

// Starts watching the application's input; later calls do nothing. Called when the first form
// loads.
void WatchKeyInput();

}  // namespace picpopup::forms
