// Rows added before the menu's window exists: kept, and added when the program is next idle, or
// once the windows it has just shown have painted.
//
// Loading the window (its text box, its fonts, its template's controls) is most of the cost of a
// program's first AddItem. A program builds its menus before it shows its main window; done in
// AddItem, that work would hold back the window, while after show() the program only waits for the
// window system to map and expose it. The rows are added there, or as soon as any other method
// of the menu is called, so that what an owner can see is the same either way: LastMenu is set
// at once as the row's AddItem sets it, and each row is added with the variables AddItem saw.
#include "PicPopup_p.h"

#include <picpopup/forms/Dispatch.h>
#include <picpopup/forms/ShownWindows.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>

#include <limits>
#include <utility>

namespace picpopup {

namespace {

// Rows are kept only where their indexes fit the control arrays, so that the index a row gets,
// and LastMenu with it, is known before the window is loaded.
constexpr int32_t kLastRowIndex = std::numeric_limits<int16_t>::max();

bool InGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return qobject_cast<const QGuiApplication*>(app) && QThread::currentThread() == app->thread();
}

}  // namespace

bool PicPopupPrivate::DeferRow(const QString& Caption, const picpopup::Picture& Icon, const QString& Key)
{
    // Only a window never loaded: once unloaded, a menu stays so and only its counters move.
    if (IsLoaded() || WasUnloaded() || !InGuiThread())
        return false;
    const bool separator = Caption == QLatin1String("-");
    if (pendingRows_.empty()) {
        pendingNextRow_ = NbItem;
        pendingUBound_ = 0;  // a window just loaded has the template's row 0 only
    }
    if (!separator && pendingNextRow_ > kLastRowIndex)
        return false;
    pendingRows_.push_back({Caption, Icon, Key, q.LastMenu, q.NbSpaceAfterCaption});
    if (!separator) {
        pendingUBound_ = std::max(pendingUBound_, pendingNextRow_);
        ++pendingNextRow_;
        q.LastMenu = pendingUBound_;
    }
    CatchUpWhenIdle();
    return true;
}

void PicPopupPrivate::CatchUpWhenIdle()
{
    if (idleQueued_ || (awaitingPaint_ && !IsLoaded()))
        return;
    idleQueued_ = true;
    QTimer::singleShot(0, &idle_, [this] {
        idleQueued_ = false;
        // The first load would hold back the first paint of a window the program has just shown,
        // if that window's expose is not in yet. The text it paints needs the fonts readied as
        // the menu's do; the menu's own part waits until that paint is done.
        if (!IsLoaded() && !pendingRows_.empty() && forms::ShownWindowAwaitsPaint()) {
            awaitingPaint_ = true;
            forms::ReadyApplicationFont();
            forms::AfterShownWindowsPaint(&idle_, [this] {
                awaitingPaint_ = false;
                forms::Dispatch("AddItem", [this] { CatchUp(); });
            });
            return;
        }
        forms::Dispatch("AddItem", [this] { CatchUp(); });
    });
}

void PicPopupPrivate::AddPendingRows()
{
    if (pendingRows_.empty())
        return;
    std::vector<PendingRow> rows;
    rows.swap(pendingRows_);
    // The owner may have set LastMenu since; otherwise it takes the value the rows leave.
    const int32_t ownersLastMenu = q.LastMenu;
    const bool ownerSetLastMenu = ownersLastMenu != pendingUBound_;
    const int32_t ownersSpaces = q.NbSpaceAfterCaption;
    for (PendingRow& row : rows) {
        q.LastMenu = row.lastMenu;
        q.NbSpaceAfterCaption = row.spaces;
        AddRow(std::move(row.caption), std::move(row.icon), row.key);
    }
    q.NbSpaceAfterCaption = ownersSpaces;
    if (ownerSetLastMenu)
        q.LastMenu = ownersLastMenu;
}

}  // namespace picpopup
