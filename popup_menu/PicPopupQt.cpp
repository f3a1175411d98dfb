// The overloads taking Qt types: they convert and call the methods they stand beside.
#include "PicPopup_p.h"

#include "forms/Arith.h"
#include "forms/Platform.h"
#include "forms/Screen.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QPoint>
#include <algorithm>

namespace {

// A row's icon cell, in logical pixels.
constexpr int kIconCell = 16;

// The pixmap shown in the 16 x 16 cell: same pixels, with the device pixel ratio that makes its
// larger side 16 logical pixels, so a 32 x 32 pixmap is drawn sharp on a 2x screen.
forms::Picture FromPixmap(QPixmap pixmap)
{
    if (pixmap.isNull())
        return nullptr;
    const int side = std::max(pixmap.width(), pixmap.height());
    pixmap.setDevicePixelRatio(static_cast<qreal>(side) / kIconCell);
    return std::make_shared<const forms::PictureData>(std::move(pixmap));
}

forms::Picture FromIcon(const QIcon& icon)
{
    if (icon.isNull())
        return nullptr;
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    return FromPixmap(icon.pixmap(QSize(kIconCell, kIconCell), dpr));
}

}  // namespace

void PicPopup::AddItem(const QString& Caption, const QIcon& Icon, const QString& Key)
{
    AddItem(Caption, FromIcon(Icon), Key);
}

void PicPopup::AddItem(const QString& Caption, const QPixmap& Icon, const QString& Key)
{
    AddItem(Caption, FromPixmap(Icon), Key);
}

void PicPopup::SetItem(int32_t index, const QString& Caption, const QIcon& Icon, const QString& Key)
{
    SetItem(index, Caption, FromIcon(Icon), Key);
}

void PicPopup::SetItem(int32_t index, const QString& Caption, const QPixmap& Icon, const QString& Key)
{
    SetItem(index, Caption, FromPixmap(Icon), Key);
}

void PicPopup::ShowMenu(const QPoint& globalPos)
{
    const double x = static_cast<double>(forms::Screen::TwipsPerPixelX()) * globalPos.x();
    const double y = static_cast<double>(forms::Screen::TwipsPerPixelY()) * globalPos.y();
    ShowMenu(forms::RoundToInt32(x), forms::RoundToInt32(y));
}

void PicPopup::PreferXWayland()
{
    forms::PreferXWayland();
}
