#pragma once

// The demo's six-entry sample menu, for tests that need a realistic menu.
#include <picpopup/PicPopup.h>
#include <picpopup/Picture.h>

#include <QPoint>

namespace sample {

inline picpopup::Picture Icon(char which)
{
    return picpopup::LoadPicture(QStringLiteral(":/picpopup/icon_%1.ico").arg(QChar::fromLatin1(which)));
}

// 5 rows and a separator: rows 0-2 and 4 have icons, row 4 has the key "exit".
template <class Menu>  // the menu, or its private side
void AddSampleRows(Menu& m)
{
    m.AddItem(QStringLiteral("New"), Icon('a'));
    m.AddItem(QStringLiteral("Open ..."), Icon('b'));
    m.AddItem(QStringLiteral("Save"), Icon('c'));
    m.AddItem(QStringLiteral("Save as ..."), nullptr);
    m.AddItem(QStringLiteral("-"), nullptr);
    m.AddItem(QStringLiteral("Exit"), Icon('d'), QStringLiteral("exit"));
}

// The sample menu in client pixels: bands are 19 px, the separator 10 px, so row 4 starts at 86;
// captions of icon rows start at 20.
inline int BandTop(int row) { return row <= 3 ? 19 * row : 86; }
inline QPoint CaptionOf(int row) { return QPoint(40, BandTop(row) + 10); }

}  // namespace sample
