// The menu's public face: each call goes to the private side, which is the menu's window.
#include "PicPopup_p.h"

namespace picpopup {

PicPopup::PicPopup()
    : LastMenu(0), NbSpaceAfterCaption(5), ForeColorOver(sys::HighlightText), BackColorOver(sys::Highlight),
      d(std::make_unique<PicPopupPrivate>(*this))
{
}

// Out of line, where the private side is complete.
PicPopup::~PicPopup() = default;

void PicPopup::AddItem(const QString& Caption, const Picture& Icon, const QString& Key)
{
    if (!d->DeferRow(Caption, Icon, Key))
        d->AddItem(Caption, Icon, Key);
}

void PicPopup::SetItem(int32_t index, const QString& Caption, const Picture& Icon, const QString& Key)
{
    d->CatchUp();
    d->SetItem(index, Caption, Icon, Key);
}

void PicPopup::DestroyMenu()
{
    d->AddPendingRows();  // rows owed a width go with the window
    d->DestroyMenu();
}

void PicPopup::ShowMenu(int32_t Left, int32_t Top)
{
    d->CatchUp();
    d->ShowMenu(Left, Top);
}

void PicPopup::HideMenu()
{
    d->CatchUp();
    d->HideMenu();
}

void PicPopup::ShowOn(const int32_t& FormHWND, int16_t TopMost)
{
    d->CatchUp();
    d->ShowOn(FormHWND, TopMost);
}

void PicPopup::BindEvents(PicPopupEvents* receiver)
{
    d->BindEvents(receiver, receiver ? std::weak_ptr<const void>(receiver->life_) : std::weak_ptr<const void>());
}

int32_t PicPopup::hWnd()
{
    d->CatchUp();
    return d->hWnd();
}

bool PicPopup::isVisible() const
{
    return d->IsLoaded() && d->Visible();
}

}  // namespace picpopup
