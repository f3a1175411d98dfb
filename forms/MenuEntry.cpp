#include "forms/MenuEntry_p.h"

#include "forms/Dispatch_p.h"
#include "forms/FormWindow_p.h"

#include <QAction>
#include <QMenuBar>

namespace forms {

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

QString MenuEntry::Caption() const { return caption_; }

void MenuEntry::setCaption(const QString& caption)
{
    // Menu captions are shown as given: no mnemonic marker is interpreted.
    caption_ = caption;
    if (QAction* a = Action())
        a->setText(QString(caption).replace(QLatin1Char('&'), QLatin1String("&&")));
    if (window_ && guard_)
        window_->MenuBarChanged();
}

}  // namespace forms
