#pragma once

#include <picpopup/Error.h>

#include <new>
#include <utility>

namespace picpopup::forms {

// Runs one statement and swallows the layer's failure, so a procedure can go on with its next
// statement. Anything that is not a layer error (a bug) still propagates.
template <class Statement>
void StepOver(Statement&& statement)
{
    try {
        std::forward<Statement>(statement)();
    } catch (const Error&) {
    } catch (const std::bad_alloc&) {
    }
}

}  // namespace picpopup::forms
