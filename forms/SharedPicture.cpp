#include "forms/Session_p.h"

#include <picpopup/forms/SharedPicture.h>

#include <QCoreApplication>

namespace picpopup::forms {

namespace {

void ForgetSharedPictures()
{
    Session::Get().sharedPictures.clear();
}

}  // namespace

Picture SharedPicture(const QString& path)
{
    std::map<QString, Picture>& pictures = Session::Get().sharedPictures;
    if (const auto it = pictures.find(path); it != pictures.end())
        return it->second;
    Picture picture = LoadPicture(path);
    // The pixmaps go with the application that made them (as it ends, before its platform
    // does); a later application loads its own.
    if (pictures.empty())
        qAddPostRoutine(&ForgetSharedPictures);
    pictures.emplace(path, picture);
    return picture;
}

}  // namespace picpopup::forms
