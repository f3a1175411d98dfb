#include "forms/Modality_p.h"

#include <QGuiApplication>
#include <QWindow>

namespace picpopup::forms {

void KeepPopupUnblocked(QWindow& popup)
{
    QWindow* modal = QGuiApplication::modalWindow();
    if (!modal || modal == &popup || popup.transientParent() == modal || popup.isAncestorOf(modal, QWindow::IncludeTransients))
        return;
    // Qt re-reads the blocked state of a window whose transient parent changes.
    popup.setTransientParent(modal);
}

}  // namespace picpopup::forms
