#include <picpopup/Error.h>
#include <picpopup/forms/Error.h>
#include <picpopup/forms/ListBox.h>

#include <QHeaderView>
#include <QTableWidget>

namespace picpopup::forms {

// A one-column table without headers or grid, rather than a QListWidget: QListView lays all of
// its items out again after every insertion, so each line added to a long log cost more than the
// one before (8 ms at 100,000 lines); a table's rows of one fixed height cost the same at any count.
ListBox::ListBox(const Surface& surface) : ListBox(surface, new QTableWidget(0, 1)) {}

ListBox::ListBox(const Surface& surface, QTableWidget* list) : WindowedControl(surface, list), list_(list)
{
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setTabKeyNavigation(false);  // Tab leaves the list, as from a list box
    list_->setSortingEnabled(false);
    list_->setShowGrid(false);
    list_->setWordWrap(false);
    list_->setFocusPolicy(Qt::StrongFocus);
    list_->horizontalHeader()->hide();
    list_->horizontalHeader()->setStretchLastSection(true);
    QHeaderView* rows = list_->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(list_->fontMetrics().height() + 2);
}

void ListBox::AddItem(const QString& item)
{
    RequireWidget();
    const int row = list_->rowCount();
    list_->insertRow(row);
    list_->setItem(row, 0, new QTableWidgetItem(item));
    newIndex_ = row;
}

int32_t ListBox::ListCount() const
{
    RequireWidget();
    return list_->rowCount();
}

QString ListBox::List(int32_t index) const
{
    RequireWidget();
    if (index < 0 || index >= list_->rowCount())
        Raise(ErrInvalidCall);
    return list_->item(index, 0)->text();
}

int32_t ListBox::ListIndex() const
{
    RequireWidget();
    return list_->currentRow();
}

void ListBox::setListIndex(int32_t index)
{
    RequireWidget();
    if (index < -1 || index >= list_->rowCount())
        Raise(ErrInvalidCall);
    if (index == -1) {
        list_->setCurrentItem(nullptr);
        list_->clearSelection();
        return;
    }
    list_->setCurrentCell(index, 0);
    list_->scrollToItem(list_->item(index, 0));
}

}  // namespace picpopup::forms
