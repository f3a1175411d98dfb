/*
 * Builds and throws the numbered errors of the form code, pairing each number with its message
 * text.
 */
#include <picpopup/forms/Error.h>

namespace picpopup {

// what_ reads the member message_, since the parameter has been moved from by then; message_ must
// be declared before what_.
Error::Error(int32_t number, QString message)
    : number_(number), message_(std::move(message)),
      what_("error " + std::to_string(number) + ": " + message_.toStdString())
{
}

}  // namespace picpopup

namespace picpopup::forms {

// Never returns, which Form::Window relies on. A number without a case keeps its value and gets
// the general text.
void Raise(int32_t number)
{
    switch (number) {
    case ErrInvalidCall: throw Error(number, QStringLiteral("Invalid procedure call or argument"));
    case ErrOverflow: throw Error(number, QStringLiteral("Overflow"));
    case ErrOutOfMemory: throw Error(number, QStringLiteral("Out of memory"));
    case ErrAlreadyLoaded: throw Error(number, QStringLiteral("Object already loaded"));
    case ErrInvalidPropertyValue: throw Error(number, QStringLiteral("Invalid property value"));
    case ErrObjectUnloaded: throw Error(number, QStringLiteral("Object was unloaded"));
    case ErrInvalidPicture: throw Error(number, QStringLiteral("Invalid picture"));
    default: throw Error(number, QStringLiteral("Application-defined or object-defined error"));
    }
}

// Separate from Raise because the text carries the index.
void RaiseElementMissing(int32_t index)
{
    throw Error(ErrElementMissing, QStringLiteral("Control array element '%1' doesn't exist").arg(index));
}

}  // namespace picpopup::forms
