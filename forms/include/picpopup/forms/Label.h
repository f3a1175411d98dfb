#pragma once

#include <picpopup/Color.h>
#include <picpopup/forms/BoxControl.h>
#include <picpopup/forms/Font.h>

#include <QString>

namespace picpopup::forms {

// A windowless text label: single line, left aligned, no border; opaque or transparent.
class Label : public BoxControl {
public:
    enum BackStyleValue : int16_t { Transparent = 0, Opaque = 1 };

    Label(DisplayList& list, int16_t index, Font font);
    Label(const Label& model, int16_t index);

    const QString& Caption() const
    {
        WritePadding();
        return caption_;
    }
    void setCaption(const QString& caption);
    void setCaption(QString&& caption);
    // The caption `text` between `before` and `after` spaces, as setCaption of that whole text
    // would set it. A label keeps the spaces as counts until its caption is read or painted, so
    // that the rows of a long menu that never show cost no string of their own.
    void setCaption(QString text, int32_t before, int32_t after);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool on)
    {
        if (on != autoSize_)
            ChangeAutoSize(on);
    }

    ColorValue BackColor() const { return backColor_; }
    void setBackColor(ColorValue v);
    ColorValue ForeColor() const { return foreColor_; }
    void setForeColor(ColorValue v);
    int16_t BackStyle() const { return backStyle_; }
    void setBackStyle(int16_t v);
    const Font& GetFont() const { return font_; }
    void setFont(Font font);

    const QString& Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    void Paint(QPainter& painter, const DeviceGrid& grid) const override;

private:
    void ChangeAutoSize(bool on);
    void CaptionChanged();
    // Whether the caption, spaces included, is `before` spaces, `text` and `after` spaces.
    bool SameCaption(const QString& text, int32_t before, int32_t after) const;
    // Writes the spaces kept as counts into the caption.
    void WritePadding() const
    {
        if (padBefore_ != 0 || padAfter_ != 0)
            WritePaddingNow();
    }
    void WritePaddingNow() const;
    void Measure();
    void Fit();

    mutable QString caption_;  // without the spaces padBefore_ and padAfter_ count
    QString tag_;
    Font font_;
    int textPixels_ = 0;  // advance of the caption, measured once per caption
    mutable int32_t padBefore_ = 0;
    mutable int32_t padAfter_ = 0;
    ColorValue backColor_ = sys::ButtonFace;
    ColorValue foreColor_ = sys::ButtonText;
    int16_t backStyle_ = Opaque;
    bool autoSize_ = false;
};

}  // namespace picpopup::forms
