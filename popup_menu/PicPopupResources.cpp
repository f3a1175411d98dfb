// The library's embedded pictures. A static library's resource objects are linked into a
// program only if something refers to them, so the menu registers them itself before its first
// use of one; registering again is harmless.
#include "PicPopupResources_p.h"

#include <QtGlobal>

// Outside any namespace, as the macro's declaration must be.
static int RegisterLibraryResources()
{
    Q_INIT_RESOURCE(picpopup);
    return 0;
}

namespace picpopup {

void InitResources()
{
    static const int registered = RegisterLibraryResources();
    (void)registered;
}

}  // namespace picpopup
