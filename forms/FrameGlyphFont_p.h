#pragma once

#include <picpopup/forms/Font.h>

namespace picpopup::forms {

// The frame glyph font ("Marlett"), which does not exist here: its glyphs "c" (the upper and
// left edge of a raised square) and "d" (the lower and right edge) are drawn, one glyph cell
// square (the font's em height), in the fore colour and transparent inside.
class FrameGlyphFont : public FontData {
public:
    FrameGlyphFont(const QString& name, double points, int weight, int charset);
    static bool IsNamed(const QString& name);

private:
    int CaptionPixels(const QString& caption) const override;
    int PaddedCaptionPixels(const QString& caption, int32_t before, int32_t after) const override;
    QSize FitPixels(bool emptyCaption, int captionPixels) const override;
    void DrawCaption(QPainter& painter, const DeviceGrid& grid, const QRect& label, const QString& caption,
                     int captionPixels, const QColor& fore) const override;

    int cell_;  // pixels
};

}  // namespace picpopup::forms
