#pragma once

// The menu's layout in twips, in one place: where AddItem puts a row or a separator in its band,
// how big ShowMenu makes the rows and the window, and the way back from a control's place to the
// band it stands in (the order a reader hears the entries in). Sums that place an entry are
// checked (Add32): an overflow fails that one step, which AddItem steps over.
#include <picpopup/forms/Arith.h>

#include <QString>

#include <cstdint>

namespace picpopup::layout {

// One pixel at 96 dpi: the icon's inset from the band's corner, the etched separator's second line.
inline constexpr int32_t kPixel = 15;

// A row's band: the strip at its top, then the caption label down to the next band; the icon
// sits one pixel in from the band's corner, and a row with an icon starts its labels after it.
inline constexpr int32_t kRowBand = 285;
inline constexpr int32_t kStrip = 60;
inline constexpr int32_t kCaptionHeight = kRowBand - kStrip;
inline constexpr int32_t kIconColumn = 300;
// Spaces before a caption: a row without an icon starts its text where the others' would be.
inline constexpr int32_t kPadWithoutIcon = 7;
inline constexpr int32_t kPadWithIcon = 1;

// A separator's band: its dark line lies as far below the band's top as a caption, the light
// line one pixel under it; both end this far short of the client area's right edge.
inline constexpr int32_t kSeparatorBand = 150;
inline constexpr int32_t kSeparatorLine = kStrip;
inline constexpr int32_t kSeparatorMargin = 30;

// Added to the content's width and height for the window's: its frame and margins. The content
// is never narrower than this either (the first MaxWidth).
inline constexpr int32_t kFrame = 90;

// From a band's top (NextTop when the entry was added) to its controls.
inline int32_t StripTop(int32_t band) { return band; }
inline int32_t CaptionTop(int32_t band) { return forms::Add32(band, kStrip); }
inline int32_t IconTop(int32_t band) { return forms::Add32(band, kPixel); }
inline int32_t SeparatorTop(int32_t band) { return forms::Add32(band, kSeparatorLine); }
inline float LightLineTop(float darkLine) { return darkLine + kPixel; }
inline int32_t NextBand(int32_t band, bool separator)
{
    return forms::Add32(band, separator ? kSeparatorBand : kRowBand);
}

// A row's labels start after the icon column when the row has an icon, and at 0 when it has
// none; a caption at 0 tells that the row has no icon cell to frame.
inline int32_t CaptionLeft(bool icon) { return icon ? kIconColumn : 0; }
inline bool HasIconCell(float captionLeft) { return captionLeft != 0.0f; }
// How far right a row reaches, given its auto-sized caption's width: what MaxWidth must hold.
inline double Extent(float captionWidth, bool icon)
{
    return static_cast<double>(captionWidth) + (icon ? kIconColumn : 0);
}
inline int32_t LeadingSpaces(bool icon) { return icon ? kPadWithIcon : kPadWithoutIcon; }
// Spaces after a caption: more than this run out of string space instead of exhausting memory.
inline constexpr int32_t kMaxPadding = 1 << 20;

// The window around the content.
inline int32_t WindowWidth(int32_t maxWidth) { return forms::Add32(maxWidth, kFrame); }
inline int32_t WindowHeight(int32_t nextTop) { return forms::Add32(nextTop, kFrame); }
inline float SeparatorRight(float scaleWidth) { return scaleWidth - static_cast<float>(kSeparatorMargin); }

// Back from a control's place to its band's top.
inline float BandOfStrip(float stripTop) { return stripTop; }
inline float BandOfCaption(float captionTop) { return captionTop - static_cast<float>(kStrip); }
inline float BandOfSeparator(float darkLine) { return darkLine - static_cast<float>(kSeparatorLine); }

// The caption without the spaces the layout puts around it (and any at its own ends, which a
// reader would not say either).
inline QString Unpadded(const QString& text)
{
    qsizetype first = 0, last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

}  // namespace picpopup::layout
