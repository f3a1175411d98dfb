// The "first menu of a program" subject with a QMenu (see FirstMenuChild.h).
#include "FirstMenuChild.h"

#include <QIcon>
#include <QMenu>

#include <memory>

int main(int argc, char** argv)
{
    std::unique_ptr<QMenu> menu;
    return bench::RunFirstMenuProgram(argc, argv, [&menu]() -> std::function<void(const QPoint&)> {
        menu = std::make_unique<QMenu>();
        const QIcon icon(QStringLiteral(":/picpopup/icon_a.ico"));
        for (int i = 0; i < 6; ++i)
            menu->addAction(icon, QStringLiteral("Item %1").arg(i));
        return [&menu](const QPoint& at) { menu->popup(at); };
    });
}
