/*
 * Checks for an owner, then for a platform that places windows, and logs the warning at most once
 * per process through one atomic flag.
 */
#include "PicPopupPlacement_p.h"

#include <picpopup/forms/Log.h>
#include <picpopup/forms/Platform.h>

#include <atomic>

namespace picpopup {

bool WarnIfCannotPlace(const QString& platformName, bool hasOwner)
{
    static std::atomic<bool> warned{false};
    // The exchange comes last, so a call with nothing to warn about does not use up the single
    // message.
    if (hasOwner || forms::PlatformPlacesWindows(platformName) || warned.exchange(true))
        return false;
    qCWarning(forms::lcPicPopup).noquote().nospace()
        << "on the Qt platform \"" << platformName << "\" a menu is placed relative to a shown window of the "
        << "program, and none is shown, so it appears where the compositor puts it. Show it from a window's "
        << "input, or call PicPopup::PreferXWayland() before creating the QApplication.";
    return true;
}

}  // namespace picpopup
