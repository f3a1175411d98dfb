#pragma once

#include <cstdint>

namespace forms {

// Key codes of the keyboard events, as the platform numbers them.
enum KeyCode : int16_t {
    vbKeyReturn = 13,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
};

// The platform's code of a Qt key: the named keys above, letters as upper case A-Z, digits 0-9;
// 0 for any other key.
int16_t KeyCodeOf(int qtKey);

}  // namespace forms
