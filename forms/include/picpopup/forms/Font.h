// Font, the shared FontData that controls draw with; MakeFont and DefaultFont.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QString>

#include <array>
#include <memory>

class QColor;
class QPainter;

namespace picpopup::forms {

class DeviceGrid;

// A font as controls use it: shared and immutable, with its metrics computed once, so that
// copying a control copies a pointer and measuring a caption needs no font set-up.
// A label measures, fits and draws its caption through its font, so a font whose glyphs are
// drawn rather than typeset (FrameGlyphFont) needs no case of its own in the label.
class FontData {
public:
    // Use MakeFont.
    FontData(const QString& name, double points, int weight, int charset);
    virtual ~FontData() = default;

    const QFont& QtFont() const { return font_; }
    const QFontMetrics& Metrics() const { return metrics_; }
    // Width of one line of text in pixels, as painting in this font lays the whole of it out.
    // Text the advance table covers costs a look-up per character.
    int TextWidth(const QString& text) const;
    // How many leading characters of the text cover its first `pixels` pixels (all of them if
    // it is narrower), never cutting a surrogate pair or a base from its marks: painting that
    // much shows what painting the whole text would show there, at the cost of the visible part.
    qsizetype VisiblePrefix(const QString& text, int pixels) const;
    const QString& Name() const { return name_; }
    double Size() const { return points_; }
    int Weight() const { return weight_; }
    int Charset() const { return charset_; }

protected:
    // A font that stands in for one that does not exist here: named `name`, made of `family`.
    FontData(const QString& name, const QString& family, double points, int weight, int charset);

private:
    // The label's side of the font, inside the layer: its caption's advance in pixels, measured
    // once per caption; the size in pixels a label fitting it takes; and the caption drawn in
    // the label's rectangle (logical pixels) on device pixels, cut at the label's edge.
    friend class Label;
    virtual int CaptionPixels(const QString& caption) const { return TextWidth(caption); }
    // CaptionPixels of the caption between `before` and `after` spaces, without writing them out.
    virtual int PaddedCaptionPixels(const QString& caption, int32_t before, int32_t after) const;
    virtual QSize FitPixels(bool emptyCaption, int captionPixels) const;
    virtual void DrawCaption(QPainter& painter, const DeviceGrid& grid, const QRect& label, const QString& caption,
                             int captionPixels, const QColor& fore) const;

    // The advance of a character the table covers, or -1 if the text engine must decide.
    qreal TableAdvance(char16_t u) const;
    // Adds the text's advances to `width`, character by character; false, with `width` part
    // added, at the first character the table does not cover.
    bool AddTableAdvances(const QString& text, qreal& width) const;
    // The font's line height in pixels, asked of the text engine once: every row a menu adds
    // fits a caption to it.
    int LineHeight() const;

    QString name_;
    double points_;
    int weight_;
    int charset_;
    QFont font_;
    QFontMetrics metrics_;
    QFontMetricsF metricsF_;
    // Advances of the printable characters below U+0300, filled on first use (0 = not yet).
    mutable std::array<qreal, 0x300> advances_{};
    mutable int lineHeight_ = -1;
};

using Font = std::shared_ptr<const FontData>;

// `text` between `before` and `after` spaces, in one allocation.
QString Padded(int32_t before, const QString& text, int32_t after);

// A font by name, size in points, weight (400 normal, 700 bold) and character set.
Font MakeFont(const QString& name, double points, int weight = 400, int charset = 0);
// The default font of windows and their controls: the application's sans serif at 8 points.
Font DefaultFont();

}  // namespace picpopup::forms
