#pragma once

// The pointer of the X server driven through XTest, on a connection of its own, as a user's hand
// would drive it: the program under test sees real button events from the server.

#include <QRect>

#include <string>

struct xcb_connection_t;

namespace bench {

class FakePointer {
public:
    FakePointer() = default;
    ~FakePointer();
    FakePointer(const FakePointer&) = delete;
    FakePointer& operator=(const FakePointer&) = delete;

    // Connects to DISPLAY; false with *why set when there is no server or no XTest.
    bool Open(std::string* why);

    // Each request is flushed at once; Sync waits until the server has carried out all of them.
    void MoveTo(int x, int y);
    void Button(int button, bool down);
    void Sync();

    // The window's rectangle on the screen as the server has it now (empty if it is gone).
    QRect WindowRect(unsigned long window);
    QRect ScreenRect() const { return screen_; }
    // The deepest window under the pointer now (0 if the server does not say).
    unsigned long WindowUnderPointer();
    // Whether another client holds the pointer grabbed (a press then goes to that client).
    bool PointerGrabbedElsewhere();

private:
    xcb_connection_t* c_ = nullptr;
    unsigned root_ = 0;
    QRect screen_;
};

}  // namespace bench
