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

    const QString& Caption() const { return caption_; }
    void setCaption(const QString& caption);
    void setCaption(QString&& caption);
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
    void Measure();
    void Fit();

    QString caption_;
    QString tag_;
    Font font_;
    int textPixels_ = 0;  // advance of the caption, measured once per caption
    ColorValue backColor_ = sys::ButtonFace;
    ColorValue foreColor_ = sys::ButtonText;
    int16_t backStyle_ = Opaque;
    bool autoSize_ = false;
};

}  // namespace picpopup::forms
