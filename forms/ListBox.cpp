#include "forms/ListBox_p.h"
#include "forms/ListBoxObserver_p.h"

#include <picpopup/forms/Error.h>

#include <QListWidget>

namespace forms {

namespace {
ListBoxAddItemObserver addItemObserver = nullptr;
}

void SetListBoxAddItemObserver(ListBoxAddItemObserver observer)
{
    addItemObserver = observer;
}

ListBox::ListBox(const Surface& surface) : ListBox(surface, new QListWidget) {}

ListBox::ListBox(const Surface& surface, QListWidget* list) : WindowedControl(surface, list), list_(list)
{
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSortingEnabled(false);
    list_->setUniformItemSizes(true);
    list_->setFocusPolicy(Qt::StrongFocus);
}

void ListBox::AddItem(const QString& item)
{
    RequireWidget();
    list_->addItem(item);
    newIndex_ = list_->count() - 1;
    if (addItemObserver)
        addItemObserver(item);
}

int32_t ListBox::ListCount() const
{
    RequireWidget();
    return list_->count();
}

QString ListBox::List(int32_t index) const
{
    RequireWidget();
    if (index < 0 || index >= list_->count())
        Raise(ErrInvalidCall);
    return list_->item(index)->text();
}

int32_t ListBox::ListIndex() const
{
    RequireWidget();
    return list_->currentRow();
}

void ListBox::setListIndex(int32_t index)
{
    RequireWidget();
    if (index < -1 || index >= list_->count())
        Raise(ErrInvalidCall);
    if (index == -1) {
        list_->setCurrentRow(-1);
        list_->clearSelection();
        return;
    }
    list_->setCurrentRow(index);
    list_->scrollToItem(list_->item(index));
}

}  // namespace forms
