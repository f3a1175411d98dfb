/*
 * Keeps a text label's caption, colours and font, and its measured text width. Spaces around the
 * caption may be held as two counts instead of characters, and are written into the string only
 * when needed. A change of caption or font measures first, then fits the control if it sizes
 * itself, then invalidates it; Fit relies on the width Measure has just stored. Setters return
 * early when nothing changes, which spares the measuring and repainting.
 */
#include "forms/DeviceGrid_p.h"

#include <picpopup/forms/Color.h>
#include <picpopup/forms/Label.h>
#include <picpopup/forms/Screen.h>

namespace picpopup::forms {

Label::Label(DisplayList& list, int16_t index, Font font) : BoxControl(list, index), font_(std::move(font))
{
    GeometryChanged();
}

// The measured width is copied along with the caption, padding and font it belongs to, so no new
// measuring is needed.
Label::Label(const Label& model, int16_t index)
    : BoxControl(model, index), caption_(model.caption_), tag_(model.tag_), font_(model.font_),
      textPixels_(model.textPixels_), padBefore_(model.padBefore_), padAfter_(model.padAfter_),
      backColor_(model.backColor_), foreColor_(model.foreColor_), backStyle_(model.backStyle_),
      autoSize_(model.autoSize_)
{
    GeometryChanged();
}

void Label::setCaption(const QString& caption)
{
    if (SameCaption(caption, 0, 0))
        return;
    caption_ = caption;
    padBefore_ = padAfter_ = 0;
    CaptionChanged();
}

void Label::setCaption(QString&& caption)
{
    if (SameCaption(caption, 0, 0))
        return;
    caption_ = std::move(caption);
    padBefore_ = padAfter_ = 0;
    CaptionChanged();
}

void Label::setCaption(QString text, int32_t before, int32_t after)
{
    // A negative count leaves the label as it was.
    if (before < 0 || after < 0 || SameCaption(text, before, after))
        return;
    caption_ = std::move(text);
    padBefore_ = before;
    padAfter_ = after;
    CaptionChanged();
}

bool Label::SameCaption(const QString& text, int32_t before, int32_t after) const
{
    // Compares the captions as they would read with their padding written out, so the same text
    // held in two ways counts as equal: " ab" without padding matches "ab" with one space before,
    // both 3 long.
    const qsizetype length = padBefore_ + caption_.size() + padAfter_;
    if (length != before + text.size() + after)
        return false;
    if (padBefore_ == 0 && padAfter_ == 0 && before == 0 && after == 0)
        return text == caption_;
    const auto at = [](const QString& s, qsizetype lead, qsizetype i) {
        return i < lead || i >= lead + s.size() ? QChar(u' ') : s[i - lead];
    };
    for (qsizetype i = 0; i < length; ++i)
        if (at(caption_, padBefore_, i) != at(text, before, i))
            return false;
    return true;
}

// Changes only how the caption is held, not how it reads, so the measured width is kept. The
// counts must return to zero here, or the spaces would count twice.
void Label::WritePaddingNow() const
{
    caption_ = Padded(padBefore_, caption_, padAfter_);
    padBefore_ = padAfter_ = 0;
}

void Label::CaptionChanged()
{
    Measure();
    if (autoSize_)
        Fit();
    Invalidate();
}

void Label::Measure()
{
    textPixels_ = padBefore_ == 0 && padAfter_ == 0 ? font_->CaptionPixels(caption_)
                                                    : font_->PaddedCaptionPixels(caption_, padBefore_, padAfter_);
}

// Switching it off keeps the size last fitted.
void Label::ChangeAutoSize(bool on)
{
    autoSize_ = on;
    if (autoSize_)
        Fit();
}

void Label::Fit()
{
    // A caption made of padding alone is not empty and is fitted by its measured width.
    const bool empty = caption_.isEmpty() && padBefore_ == 0 && padAfter_ == 0;
    const QSize size = font_->FitPixels(empty, textPixels_);
    Resize(PixelsToTwipsX(size.width()), PixelsToTwipsY(size.height()));
}

void Label::setBackColor(ColorValue v)
{
    CheckColor(v);
    if (v == backColor_)
        return;
    backColor_ = v;
    // With any other back style Paint does not fill the background, so the new colour needs no
    // repaint.
    if (backStyle_ == Opaque)
        Invalidate();
}

void Label::setForeColor(ColorValue v)
{
    CheckColor(v);
    if (v == foreColor_)
        return;
    foreColor_ = v;
    Invalidate();
}

void Label::setBackStyle(int16_t v)
{
    if (v == backStyle_)
        return;
    backStyle_ = v;
    Invalidate();
}

void Label::setFont(Font font)
{
    // A null font is ignored, because Measure dereferences the font at once.
    if (!font || font == font_)
        return;
    font_ = std::move(font);
    Measure();
    if (autoSize_)
        Fit();
    Invalidate();
}

void Label::Paint(QPainter& painter, const DeviceGrid& grid) const
{
    const QRect r = PixelRect();
    const QRect device = grid.Device(r);
    if (backStyle_ == Opaque)
        grid.Fill(painter, device, ResolveColor(backColor_));
    // The test and the drawing below look at caption_ alone, so pending padding has to be in it by
    // then.
    WritePadding();
    if (caption_.isEmpty())
        return;
    font_->DrawCaption(painter, grid, r, caption_, textPixels_, ResolveColor(foreColor_));
}

}  // namespace picpopup::forms
