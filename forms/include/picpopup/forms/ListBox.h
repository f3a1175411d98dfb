#pragma once

#include <picpopup/forms/Windowed.h>

#include <QString>

#include <cstdint>

class QTableWidget;

namespace picpopup::forms {

// An unsorted single-selection list of text lines; adding a line costs the same at any length.
class ListBox : public WindowedControl {
public:
    explicit ListBox(const Surface& surface);

    void AddItem(const QString& item);
    int32_t ListCount() const;
    QString List(int32_t index) const;
    // The index of the line added last, or -1.
    int32_t NewIndex() const { return newIndex_; }
    int32_t ListIndex() const;
    // Selects the line (-1: none) and scrolls it into view; out of range fails.
    void setListIndex(int32_t index);

private:
    ListBox(const Surface& surface, QTableWidget* list);
    QTableWidget* list_;
    int32_t newIndex_ = -1;
};

}  // namespace picpopup::forms
