/*
 * Translates Qt's keys and modifiers into the 16-bit values passed to a form's key handler.
 */
#include <picpopup/forms/Keys.h>

#include <Qt>

namespace picpopup::forms {

int16_t KeyCodeOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return KeyReturn;
    case Qt::Key_Escape: return KeyEscape;
    case Qt::Key_Space: return KeySpace;
    case Qt::Key_End: return KeyEnd;
    case Qt::Key_Home: return KeyHome;
    case Qt::Key_Left: return KeyLeft;
    case Qt::Key_Up: return KeyUp;
    case Qt::Key_Right: return KeyRight;
    case Qt::Key_Down: return KeyDown;
    case Qt::Key_Menu: return KeyApps;
    case Qt::Key_F10: return KeyF10;
    default: break;
    }
    // Qt numbers these keys by their ASCII values, so the cast is enough: Key_A gives 65. For
    // other keys the result is 0, which KeyPreviewFilter does not deliver.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<int16_t>(qtKey);
    return 0;
}

int16_t ShiftOf(Qt::KeyboardModifiers m)
{
    // The bits add up: Shift with Control gives 3.
    int16_t v = 0;
    if (m & Qt::ShiftModifier) v |= 1;
    if (m & Qt::ControlModifier) v |= 2;
    if (m & Qt::AltModifier) v |= 4;
    return v;
}

}  // namespace picpopup::forms
