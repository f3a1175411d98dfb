/*
 * Draws the edges of a raised frame as filled strips rather than as text. The constructor turns
 * the point size into one cell size in pixels, and measuring, fitting and drawing all work from
 * that cell. Characters do not advance: each is painted over the same box at the label's top left,
 * so a longer caption is no wider.
 */
#include "forms/DeviceGrid_p.h"
#include "forms/FrameGlyphFont_p.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace picpopup::forms {

namespace {

// A point is 1/72 inch, so 12 points at 96 dpi give 16 pixels. Without a screen, 96 dpi is
// assumed.
int CellPixels(double points)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return static_cast<int>(std::lround(points * dpi / 72.0));
}

}  // namespace

FrameGlyphFont::FrameGlyphFont(const QString& name, double points, int weight, int charset)
    : FontData(name, QStringLiteral("Sans Serif"), points, weight, charset), cell_(CellPixels(points))
{
}

bool FrameGlyphFont::IsNamed(const QString& name)
{
    return name.compare(QLatin1String("Marlett"), Qt::CaseInsensitive) == 0;
}

int FrameGlyphFont::CaptionPixels(const QString&) const
{
    return cell_;
}

int FrameGlyphFont::PaddedCaptionPixels(const QString&, int32_t, int32_t) const
{
    return cell_;
}

QSize FrameGlyphFont::FitPixels(bool emptyCaption, int) const
{
    const int cell = emptyCaption ? 0 : cell_;
    return QSize(cell, cell);
}

// Each edge as many device pixels thick as the other three, inside the label.
void FrameGlyphFont::DrawCaption(QPainter& painter, const DeviceGrid& grid, const QRect& label, const QString& caption,
                                 int, const QColor& fore) const
{
    const QRect device = grid.Device(label);
    const QRect box = grid.Device(QRect(label.topLeft(), QSize(cell_, cell_)));
    const int t = grid.LinePixels();
    // x1 and y1 lie one past the box, unlike QRect's right() and bottom().
    const int x0 = box.left(), y0 = box.top(), x1 = box.left() + box.width(), y1 = box.top() + box.height();
    for (QChar ch : caption) {
        if (ch == QLatin1Char('c')) {
            // These strips stop t short of the far corners, which "d" fills: in a 16-pixel box
            // with t = 1 they are 15 long and those of "d" 16.
            grid.Fill(painter, QRect(x0, y0, x1 - t - x0, t) & device, fore);
            grid.Fill(painter, QRect(x0, y0, t, y1 - t - y0) & device, fore);
        } else if (ch == QLatin1Char('d')) {
            grid.Fill(painter, QRect(x0, y1 - t, x1 - x0, t) & device, fore);
            grid.Fill(painter, QRect(x1 - t, y0, t, y1 - y0) & device, fore);
        }
    }
}

}  // namespace picpopup::forms
