#include "PicPopupPlacement_p.h"

#include "forms/Platform_p.h"

#include <atomic>
#include <cstdio>

namespace picpopup {

bool WarnIfCannotPlace(const QString& platformName)
{
    static std::atomic<bool> warned{false};
    if (forms::PlatformPlacesWindows(platformName) || warned.exchange(true))
        return false;
    std::fprintf(stderr,
                 "PicPopup: the Qt platform \"%s\" does not let a window choose its position, so menus "
                 "appear where the compositor puts them. Call PicPopup::PreferXWayland() before creating "
                 "the QApplication, or run with QT_QPA_PLATFORM=xcb.\n",
                 platformName.toLocal8Bit().constData());
    return true;
}

}  // namespace picpopup
