#pragma once

#include <QString>
#include <cstdint>

// The receiver of a PicPopup's events. Raising is synchronous: the menu calls the receiver and
// goes on when it returns. What a receiver writes into a by-reference argument is not read back.
class PicPopupEvents {
public:
    virtual ~PicPopupEvents() = default;

    virtual void MyMenu_Click(int32_t index, QString& Tag) { (void)index, (void)Tag; }
    virtual void MyMenu_Closed() {}
    virtual void MyMenu_MouseDown(int32_t index, QString& Tag, int16_t& Button, int16_t& Shift)
    {
        (void)index, (void)Tag, (void)Button, (void)Shift;
    }
    virtual void MyMenu_MouseUp(int32_t index, QString& Tag, int16_t& Button, int16_t& Shift)
    {
        (void)index, (void)Tag, (void)Button, (void)Shift;
    }
    virtual void MyMenu_MouseMove(int32_t index, QString& Tag) { (void)index, (void)Tag; }
};
