#include "forms/Session_p.h"

#include <picpopup/Error.h>
#include <picpopup/forms/Dispatch.h>
#include <picpopup/forms/Log.h>

#include <exception>
#include <new>

namespace picpopup::forms {

DispatchScope::DispatchScope() { ++Session::Get().dispatchDepth; }
DispatchScope::~DispatchScope() { --Session::Get().dispatchDepth; }
int DispatchDepth() { return Session::Get().dispatchDepth; }

// One warning line under the library's category; Qt's default output is
// "picpopup: run-time error 340 in Click: Control array element '9' doesn't exist".
void ReportFailure(const char* where)
{
    try {
        throw;
    } catch (const Error& e) {
        qCWarning(lcPicPopup).noquote().nospace() << "run-time error " << e.Number() << " in " << where << ": "
                                                  << e.Description();
    } catch (const std::bad_alloc&) {
        qCWarning(lcPicPopup).noquote().nospace() << "run-time error 7 in " << where << ": Out of memory";
    } catch (const std::exception& e) {
        qCWarning(lcPicPopup).noquote().nospace() << "unexpected failure in " << where << ": " << e.what();
    } catch (...) {
        qCWarning(lcPicPopup).noquote().nospace() << "unexpected failure in " << where;
    }
}

}  // namespace picpopup::forms
