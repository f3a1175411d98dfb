#pragma once

#include <picpopup/Picture.h>

class QIcon;
class QPixmap;

namespace picpopup::forms {

// Pictures for a square cell of `cellPixels` logical pixels, from Qt's image types; a null icon
// or pixmap gives a null Picture.
// A pixmap keeps its pixels and gets the device pixel ratio that makes its larger side the
// cell's, so a 32 x 32 pixmap in a 16 x 16 cell is drawn sharp on a 2x screen.
Picture PictureFromPixmap(QPixmap pixmap, int cellPixels);
// An icon is rendered for the cell at the application's device pixel ratio.
Picture PictureFromIcon(const QIcon& icon, int cellPixels);

}  // namespace picpopup::forms
