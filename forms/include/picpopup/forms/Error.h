#pragma once

#include <picpopup/Error.h>

namespace picpopup::forms {

// Throw the Error of that number (with its standard message); of a missing array element.
[[noreturn]] void Raise(int32_t number);
[[noreturn]] void RaiseElementMissing(int32_t index);

}  // namespace picpopup::forms
