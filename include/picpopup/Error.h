#pragma once

#include <picpopup/Global.h>

#include <QString>

#include <cstdint>
#include <exception>
#include <string>

namespace picpopup {

// The error numbers a failing call raises (PicPopup.h lists which call raises which). Inside the
// menu's own events they are caught and reported; they never unwind through Qt's event loop.
enum ErrorNumber : int32_t {
    ErrInvalidCall = 5,          // "Invalid procedure call or argument"
    ErrOverflow = 6,             // "Overflow"
    ErrOutOfMemory = 7,          // "Out of memory"
    ErrElementMissing = 340,     // "Control array element 'n' doesn't exist"
    ErrInvalidPropertyValue = 380,  // "Invalid property value"
    ErrAlreadyLoaded = 360,      // "Object already loaded"
    ErrObjectUnloaded = 364,     // "Object was unloaded"
    ErrInvalidPicture = 481,     // "Invalid picture"
};

// What a failing call throws: the error number above and its message.
class PICPOPUP_EXPORT Error : public std::exception {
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

}  // namespace picpopup
