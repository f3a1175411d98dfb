/*
 * Picks and queries Qt's platform plugin. The choice goes through an environment variable that Qt
 * reads while QGuiApplication is constructed, so it must be made before that.
 */
#include <picpopup/forms/Platform.h>

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

namespace picpopup::forms {

void PreferXWayland()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
    // Without an X display xcb could not start, so a Wayland-only session keeps Qt's choice.
    if (wayland && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

QString PlatformName()
{
    return QGuiApplication::platformName();
}

bool PlatformPlacesWindows(const QString& platformName)
{
    // "wayland", "wayland-egl", "wayland-xcomposite-glx", ...
    return !platformName.startsWith(QLatin1String("wayland"));
}

}  // namespace picpopup::forms
