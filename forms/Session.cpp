/*
 * Creates the program-wide state on first call; C++ makes that static initialization thread-safe.
 */
#include "forms/FormWindow_p.h"
#include "forms/Session_p.h"

#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace picpopup::forms {

Session& Session::Get()
{
    static Session* const session = new Session;
    return *session;
}

}  // namespace picpopup::forms
