#include "forms/Dispatch_p.h"

#include <picpopup/forms/Error.h>

#include <QCoreApplication>
#include <cstdio>
#include <exception>
#include <new>

namespace forms {

namespace {
int depth = 0;
}

DispatchScope::DispatchScope() { ++depth; }
DispatchScope::~DispatchScope() { --depth; }
int DispatchDepth() { return depth; }

void ReportFailure(const char* where)
{
    const QByteArray app = QCoreApplication::applicationName().toLocal8Bit();
    const char* name = app.isEmpty() ? "forms" : app.constData();
    try {
        throw;
    } catch (const Error& e) {
        std::fprintf(stderr, "%s: run-time error %d in %s: %s\n", name, static_cast<int>(e.Number()), where,
                     e.Description().toLocal8Bit().constData());
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: run-time error 7 in %s: Out of memory\n", name, where);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: unexpected failure in %s: %s\n", name, where, e.what());
    } catch (...) {
        std::fprintf(stderr, "%s: unexpected failure in %s\n", name, where);
    }
    std::fflush(stderr);
}

}  // namespace forms
