#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <array>
#include <memory>

namespace forms {

// A font as controls use it: shared and immutable, with its metrics computed once, so that
// copying a control copies a pointer and measuring a caption needs no font set-up.
class FontData {
public:
    // Use MakeFont.
    FontData(const QString& name, double points, int weight, int charset);

    const QFont& QtFont() const { return font_; }
    const QFontMetrics& Metrics() const { return metrics_; }
    // Width of one line of text in pixels, as painting in this font lays it out.
    int TextWidth(const QString& text) const;
    const QString& Name() const { return name_; }
    double Size() const { return points_; }
    int Weight() const { return weight_; }
    int Charset() const { return charset_; }
    // The frame glyph font does not exist here; labels in it draw its glyphs as lines.
    bool IsFrameGlyphFont() const { return frameGlyphs_; }
    // Size in pixels of one frame glyph cell (the font's em height).
    int GlyphCellPixels() const { return glyphCell_; }

private:
    QString name_;
    double points_;
    int weight_;
    int charset_;
    bool frameGlyphs_;
    QFont font_;
    QFontMetrics metrics_;
    QFontMetricsF metricsF_;
    // Advances of the printable characters below U+0300, filled on first use (0 = not yet).
    mutable std::array<qreal, 0x300> advances_{};
    int glyphCell_;
};

using Font = std::shared_ptr<const FontData>;

// A font by name, size in points, weight (400 normal, 700 bold) and character set.
Font MakeFont(const QString& name, double points, int weight = 400, int charset = 0);
// The default font of windows and their controls: the application's sans serif at 8 points.
Font DefaultFont();

}  // namespace forms
