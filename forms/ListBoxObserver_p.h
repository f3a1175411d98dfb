#pragma once

#include <QString>

namespace picpopup::forms {

// Test seam: called with every line added to any list box. The program never sets it.
using ListBoxAddItemObserver = void (*)(const QString& item);
void SetListBoxAddItemObserver(ListBoxAddItemObserver observer);

}  // namespace picpopup::forms
