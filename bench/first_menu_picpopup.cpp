// The "first menu of a program" subject with a PicPopup (see FirstMenuChild.h).
#include "FirstMenuChild.h"

#include <picpopup/PicPopup.h>

#include <memory>

using namespace picpopup;

int main(int argc, char** argv)
{
    // Declared outside the factory because the function that the factory returns refers to it: the
    // menu must still exist when ShowMenu is called, and it lives until RunFirstMenuProgram has
    // returned its status.
    std::unique_ptr<PicPopup> menu;
    return bench::RunFirstMenuProgram(argc, argv, [&menu]() -> std::function<void(const QPoint&)> {
        menu = std::make_unique<PicPopup>();
        const picpopup::Picture icon = picpopup::LoadPicture(QStringLiteral(":/picpopup/icon_a.ico"));
        for (int i = 0; i < 6; ++i)
            menu->AddItem(QStringLiteral("Item %1").arg(i), icon);
        return [&menu](const QPoint& at) { menu->ShowMenu(at); };
    });
}
