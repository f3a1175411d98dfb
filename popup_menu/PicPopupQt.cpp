// The overloads taking Qt types: they convert and call the methods they stand beside.
#include "PicPopup_p.h"

#include <picpopup/forms/Arith.h>
#include <picpopup/forms/PictureFromQt.h>
#include <picpopup/forms/Platform.h>
#include <picpopup/forms/Screen.h>

#include <QPoint>

namespace picpopup {
namespace {

// A row's icon cell, in logical pixels.
constexpr int kIconCell = 16;

picpopup::Picture FromPixmap(const QPixmap& pixmap)
{
    return forms::PictureFromPixmap(pixmap, kIconCell);
}

picpopup::Picture FromIcon(const QIcon& icon)
{
    return forms::PictureFromIcon(icon, kIconCell);
}

}  // namespace

void PicPopup::AddItem(const QString& Caption, const QIcon& Icon, const QString& Key)
{
    // Converted once, up front: the same picture is either kept with the waiting row or, when
    // DeferRow returns false, added at once.
    const picpopup::Picture icon = FromIcon(Icon);
    if (!d->DeferRow(Caption, icon, Key))
        d->AddItem(Caption, icon, Key);
}

void PicPopup::AddItem(const QString& Caption, const QPixmap& Icon, const QString& Key)
{
    const picpopup::Picture icon = FromPixmap(Icon);
    if (!d->DeferRow(Caption, icon, Key))
        d->AddItem(Caption, icon, Key);
}

void PicPopup::SetItem(int32_t index, const QString& Caption, const QIcon& Icon, const QString& Key)
{
    // Waiting rows go in first, since index may name one of them.
    d->CatchUp();
    d->SetItem(index, Caption, FromIcon(Icon), Key);
}

void PicPopup::SetItem(int32_t index, const QString& Caption, const QPixmap& Icon, const QString& Key)
{
    d->CatchUp();
    d->SetItem(index, Caption, FromPixmap(Icon), Key);
}

void PicPopup::ShowMenu(const QPoint& globalPos)
{
    // Pixels become twips: at 15 twips per pixel, x = 100 gives 1500. At that scale x = -1 gives
    // -15, so it is not mistaken for the Left of -1 that asks for the cursor's position.
    const double x = static_cast<double>(forms::Screen::TwipsPerPixelX()) * globalPos.x();
    const double y = static_cast<double>(forms::Screen::TwipsPerPixelY()) * globalPos.y();
    // The private ShowMenu does not add waiting rows itself; without this the menu would open
    // lacking them.
    d->CatchUp();
    d->ShowMenu(forms::RoundToInt32(x), forms::RoundToInt32(y));
}

void PicPopup::PreferXWayland()
{
    // Must run before the QApplication is constructed, because Qt chooses its platform plugin
    // there.
    forms::PreferXWayland();
}

}  // namespace picpopup
