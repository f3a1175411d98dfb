#pragma once

#include <picpopup/Picture.h>
#include <picpopup/forms/BoxControl.h>

namespace picpopup::forms {

// A windowless picture holder. Without stretching it takes the size of its picture.
class Image : public BoxControl {
public:
    Image(DisplayList& list, int16_t index);
    Image(const Image& model, int16_t index);

    void Move(float left, float top) { BoxControl::Move(left, top, Width(), Height()); }

    const Picture& GetPicture() const { return picture_; }
    void setPicture(Picture picture);

    void Paint(QPainter& painter, const DeviceGrid& grid) const override;

private:
    Picture picture_;
};

}  // namespace picpopup::forms
