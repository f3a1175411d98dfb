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
    d->AddPendingRows();
    d->SetItem(index, Caption, Icon, Key);
}

void PicPopup::DestroyMenu()
{
    d->AddPendingRows();
    d->DestroyMenu();
}

void PicPopup::ShowMenu(int32_t Left, int32_t Top)
{
    d->AddPendingRows();
    d->ShowMenu(Left, Top);
}

void PicPopup::HideMenu()
{
    d->AddPendingRows();
    d->HideMenu();
}

void PicPopup::ShowOn(const int32_t& FormHWND, int16_t TopMost)
{
    d->AddPendingRows();
    d->ShowOn(FormHWND, TopMost);
}

void PicPopup::BindEvents(PicPopupEvents* receiver)
{
    d->BindEvents(receiver, receiver ? std::weak_ptr<const void>(receiver->life_) : std::weak_ptr<const void>());
}

int32_t PicPopup::hWnd()
{
    d->AddPendingRows();
    return d->hWnd();
}

bool PicPopup::isVisible() const
{
    return d->IsLoaded() && d->Visible();
}

}  // namespace picpopup
