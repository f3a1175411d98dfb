#pragma once

#include <utility>

namespace picpopup::forms {

// Every call from Qt into a handler of ours goes through Dispatch: it reports whatever the handler
// throws on stderr, once, and returns normally, so nothing unwinds through Qt's event loop.
void ReportFailure(const char* where);  // call from inside a catch block
int DispatchDepth();

class DispatchScope {
public:
    DispatchScope();
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
};

template <class Handler>
void Dispatch(const char* where, Handler&& handler) noexcept
{
    DispatchScope scope;
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        ReportFailure(where);
    }
}

}  // namespace picpopup::forms
