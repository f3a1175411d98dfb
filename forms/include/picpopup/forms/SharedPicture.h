#pragma once

#include <picpopup/Picture.h>

#include <QString>

namespace picpopup::forms {

// The picture at `path`, loaded once per application: every later call gives the same object
// (pictures are immutable and shared), until the application ends. For the pictures of a form's
// template, which each load of the form would otherwise decode again. Fails as LoadPicture does,
// and then keeps nothing.
Picture SharedPicture(const QString& path);

}  // namespace picpopup::forms
