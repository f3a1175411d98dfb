#include "forms/FormWindow_p.h"

#include <picpopup/Error.h>
#include <picpopup/forms/Dispatch.h>
#include <picpopup/forms/Error.h>
#include <picpopup/forms/MenuEntry.h>

#include <QAction>
#include <QMenuBar>

namespace picpopup::forms {

MenuEntry::MenuEntry(const Surface& surface)
{
    QMenuBar& bar = surface.window.MenuBar();
    action_ = bar.addAction(QString());
    guard_ = action_;
    window_ = &surface.window;
    QObject::connect(action_, &QAction::triggered, action_, [this] {
        if (Click && window_ && window_->Owner())
            Dispatch("Click", [&] { Click(); });
    });
}

MenuEntry::~MenuEntry()
{
    delete Action();
}

// As a windowed control (Windowed_p.h): once the entry's action is gone with its window, using
// the entry fails with 364.
QAction& MenuEntry::RequireAction() const
{
    QAction* a = Action();
    if (!a)
        Raise(ErrObjectUnloaded);
    return *a;
}

QString MenuEntry::Caption() const
{
    RequireAction();
    return caption_;
}

void MenuEntry::setCaption(const QString& caption)
{
    QAction& a = RequireAction();
    // Menu captions are shown as given: no mnemonic marker is interpreted.
    caption_ = caption;
    a.setText(QString(caption).replace(QLatin1Char('&'), QLatin1String("&&")));
    window_->MenuBarChanged();
}

}  // namespace picpopup::forms
