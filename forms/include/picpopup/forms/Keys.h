#pragma once

#include <QtCore/qnamespace.h>

#include <cstdint>

namespace picpopup::forms {

// Key codes of the keyboard events, as the platform numbers them.
enum KeyCode : int16_t {
    KeyReturn = 13,
    KeyEscape = 27,
    KeySpace = 32,
    KeyEnd = 35,
    KeyHome = 36,
    KeyLeft = 37,
    KeyUp = 38,
    KeyRight = 39,
    KeyDown = 40,
    KeyApps = 93,  // the context-menu key
    KeyF10 = 121,
};

// The platform's code of a Qt key: the named keys above (Qt::Key_Menu is KeyApps), letters as upper case A-Z, digits 0-9;
// 0 for any other key.
int16_t KeyCodeOf(int qtKey);
// The shift state of keyboard and pointer events: 1 Shift, 2 Ctrl, 4 Alt.
int16_t ShiftOf(Qt::KeyboardModifiers m);

}  // namespace picpopup::forms
