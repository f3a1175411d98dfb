#pragma once

#include <QPoint>
#include <QRect>
#include <QRectF>

namespace picpopup::forms {

// Twips per logical pixel of the primary screen: 1440 / logical DPI (15 at 96 DPI).
class Screen {
public:
    // Horizontal and vertical: multiply a logical pixel count by these to get twips.
    static float TwipsPerPixelX();
    static float TwipsPerPixelY();
};

// Twips become pixels here and nowhere else: nearest pixel for both edges of a rectangle, so
// that adjacent controls share their edge.
int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
QRect TwipsToPixels(double left, double top, double width, double height);
// And back: a pixel count in twips, computed in double precision, stored as single.
float PixelsToTwipsX(int pixels);
float PixelsToTwipsY(int pixels);

}  // namespace picpopup::forms
