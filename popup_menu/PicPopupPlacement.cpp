#include "PicPopupPlacement_p.h"

#include "forms/Platform_p.h"

#include <atomic>
#include <cstdio>

namespace picpopup {

bool WarnIfCannotPlace(const QString& platformName, bool hasOwner)
{
    static std::atomic<bool> warned{false};
    if (hasOwner || forms::PlatformPlacesWindows(platformName) || warned.exchange(true))
        return false;
    std::fprintf(stderr,
                 "PicPopup: on the Qt platform \"%s\" a menu is placed relative to a shown window of the "
                 "program, and none is shown, so it appears where the compositor puts it. Show it from a "
                 "window's input, or call PicPopup::PreferXWayland() before creating the QApplication.\n",
                 platformName.toLocal8Bit().constData());
    return true;
}

}  // namespace picpopup
