#pragma once

#include <QString>
#include <cstdint>
#include <exception>
#include <string>

namespace forms {

// The error numbers the layer raises. A failing operation throws Error; the menu's AddItem steps
// over it and every event dispatch catches it, so it never unwinds through Qt's event loop.
enum ErrorNumber : int32_t {
    ErrInvalidCall = 5,          // "Invalid procedure call or argument"
    ErrOverflow = 6,             // "Overflow"
    ErrOutOfMemory = 7,          // "Out of memory"
    ErrElementMissing = 340,     // "Control array element 'n' doesn't exist"
    ErrAlreadyLoaded = 360,      // "Object already loaded"
    ErrObjectUnloaded = 364,     // "Object was unloaded"
    ErrInvalidPicture = 481,     // "Invalid picture"
};

// What a failing call throws: the error number above and its message.
class Error : public std::exception {
public:
    Error(int32_t number, QString message);

    int32_t Number() const { return number_; }
    const QString& Description() const { return message_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    int32_t number_;
    QString message_;
    std::string what_;
};

// Throw the Error of that number (with its standard message); of a missing array element.
[[noreturn]] void Raise(int32_t number);
[[noreturn]] void RaiseElementMissing(int32_t index);

}  // namespace forms
