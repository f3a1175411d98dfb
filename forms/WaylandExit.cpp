#include "forms/Session_p.h"
#include "forms/WaylandExit_p.h"

#include <picpopup/forms/WaylandPopup.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <qpa/qplatformnativeinterface.h>

#include <dlfcn.h>

namespace picpopup::forms {

namespace {

struct WlDisplay;
using RoundTrip = int (*)(WlDisplay*);

// Runs from the QApplication destructor, before Qt's Wayland platform (and its event threads)
// is destroyed. libwayland-client is Qt's, loaded with its Wayland platform: it is looked up,
// not linked, so that the library needs no Wayland headers or library of its own.
void RoundTripBeforeExit()
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (!native || !OnWayland())
        return;
    auto* display = static_cast<WlDisplay*>(native->nativeResourceForIntegration("wl_display"));
    void* client = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!display || !client)
        return;
    if (auto roundTrip = reinterpret_cast<RoundTrip>(dlsym(client, "wl_display_roundtrip")))
        roundTrip(display);  // fails at once on a broken connection; nothing to do then
    dlclose(client);
}

}  // namespace

void SettleWaylandAtExit()
{
    bool& installed = Session::Get().waylandExitSettled;
    if (installed || !qApp || !OnWayland())
        return;
    installed = true;
    qAddPostRoutine(RoundTripBeforeExit);
}

}  // namespace picpopup::forms
