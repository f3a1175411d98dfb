#pragma once

class QWidget;

namespace picpopup::forms {

// Paints the raised frame of a frameless dialog window, `inset` logical pixels wide, on the
// window's own surface: a light outer top-left edge and a dark outer bottom-right one, then a
// highlight and a shadow edge inside them, then the face colour up to the client area. Each edge
// is the same number of device pixels thick on all four sides, at any scale factor.
void PaintDialogFrame(QWidget& window, int inset);

}  // namespace picpopup::forms
