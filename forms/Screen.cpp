/*
 * Converts between twips (1440 to the inch) and pixels, separately for each axis, using the
 * primary screen's logical DPI. At 96 DPI a pixel is 15 twips.
 */
#include <picpopup/forms/Screen.h>

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace picpopup::forms {

namespace {

float TwipsPerPixel(bool horizontal)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? (horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY()) : 96.0;
    return static_cast<float>(1440.0 / (dpi > 0 ? dpi : 96.0));
}

// Ties go to the even number in the default rounding mode (2.5 gives 2). NaN and huge values are
// caught first, as converting them to int is undefined.
int Nearest(double v)
{
    const double r = std::nearbyint(v);
    if (std::isnan(r))
        return 0;
    if (r > 1e9) return 1000000000;
    if (r < -1e9) return -1000000000;
    return static_cast<int>(r);
}

}  // namespace

// Read once: the layer converts on every geometry change, and the logical DPI of a session does
// not change under a running program on the platforms we support.
float Screen::TwipsPerPixelX()
{
    // The first call fixes the value, so one made before the application has a screen would keep
    // the 96 DPI fallback.
    static const float value = TwipsPerPixel(true);
    return value;
}

float Screen::TwipsPerPixelY()
{
    static const float value = TwipsPerPixel(false);
    return value;
}

int TwipsToPixelsX(double twips) { return Nearest(twips / Screen::TwipsPerPixelX()); }
int TwipsToPixelsY(double twips) { return Nearest(twips / Screen::TwipsPerPixelY()); }

float PixelsToTwipsX(int pixels) { return static_cast<float>(pixels * static_cast<double>(Screen::TwipsPerPixelX())); }
float PixelsToTwipsY(int pixels) { return static_cast<float>(pixels * static_cast<double>(Screen::TwipsPerPixelY())); }

// Rounds edges, not sizes, so adjoining rectangles share an edge: at 15 twips per pixel, left 20
// and width 20 give edges 1 and 3, width 2.
QRect TwipsToPixels(double left, double top, double width, double height)
{
    const int x0 = TwipsToPixelsX(left);
    const int y0 = TwipsToPixelsY(top);
    const int x1 = TwipsToPixelsX(left + width);
    const int y1 = TwipsToPixelsY(top + height);
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace picpopup::forms
