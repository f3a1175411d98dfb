#include "MenuRun.h"

#include "Fail.h"
#include "Probes.h"

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <string>

using namespace picpopup;

namespace bench {

namespace {

// In recorded repetitions each timed phase runs inside a function named after it, which
// callgrind's --toggle-collect can select; the warm-up round runs the same code outside them.
struct Build {};
struct ColdShow {};
struct WarmShow {};
struct HoverSpread {};
struct HoverNext {};
struct HoverSameRow {};

template <class Phase, class F>
__attribute__((noinline, noipa)) void Profiled(F& f)
{
    f();
}

template <class Phase, class F>
void RunPhase(bool record, F&& f)
{
    if (record)
        Profiled<Phase>(f);
    else
        f();
}

// For --verbose: how much of the last timed phase was spent in the call itself (show, or the
// pointer event's handlers) rather than waiting for the paint that follows.
struct Split {
    double call = 0;
    double total = 0;
};
Split lastShow, lastHover;

double ShowAndPaint(Subject& s, const PaintProbe& probe)
{
    const int before = probe.count;
    const auto t0 = Clock::now();
    s.Show();
    const auto t1 = Clock::now();
    if (!WaitForPaint(probe, before))
        Fail(std::string(s.Name()) + ": the menu was not painted after it was shown");
    lastShow = {Seconds(t0, t1), Seconds(t0, Clock::now())};
    return lastShow.total;
}

struct HoverPlan {
    std::vector<int> rows;  // visited in turn, each move lands on a row other than the last one
    int moves = 25;
};

QPoint RowPoint(Subject& s, int row, int dx)
{
    const QRect r = s.RowRect(row);
    // 40 px into the row: past the icon, on the caption, in both menus.
    return QPoint(r.left() + 40 + dx, r.top() + r.height() / 2);
}

void SendMove(QWidget* target, const QPoint& local, const QPoint& global)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(local), QPointF(global), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

// Moves onto rows other than the highlighted one; each move waits for the repaint it causes,
// which must cover the row moved onto. Returns seconds per move.
double HoverMoves(Subject& s, PaintProbe& probe, const HoverPlan& plan,
                                            const std::vector<QPoint>& locals, const std::vector<QPoint>& globals,
                                            std::vector<QRegion>* painted)
{
    QWidget* target = s.Surface();
    double total = 0, inCall = 0;
    for (int m = 0; m < plan.moves; ++m) {
        const size_t k = static_cast<size_t>((m + 1) % static_cast<int>(plan.rows.size()));
        const int before = probe.count;
        probe.region = QRegion();
        const auto t0 = Clock::now();
        SendMove(target, locals[k], globals[k]);
        inCall += Seconds(t0, Clock::now());
        const bool ok = WaitForPaint(probe, before, 10.0);
        total += Seconds(t0, Clock::now());
        if (!ok)
            Fail(std::string(s.Name()) + ": a hover onto row " + std::to_string(plan.rows[k]) + " was not repainted");
        if (!probe.region.intersects(s.RowRect(plan.rows[k])))
            Fail(std::string(s.Name()) + ": a hover onto row " + std::to_string(plan.rows[k]) +
                 " repainted something else");
        if (painted)
            painted->push_back(probe.region);
    }
    lastHover = {inCall / plan.moves, total / plan.moves};
    return total / plan.moves;
}

// Moves within the highlighted row: one pass of the event loop after each, to let any repaint
// it asks for happen. Returns seconds per move; counts the paints in *paints.
double SameRowMoves(Subject& s, PaintProbe& probe, int row, int moves, int* paints)
{
    QWidget* target = s.Surface();
    const QPoint a = RowPoint(s, row, 0), b = RowPoint(s, row, 10);
    const QPoint ga = target->mapToGlobal(a), gb = target->mapToGlobal(b);
    const int before = probe.count;
    double total = 0;
    for (int m = 0; m < moves; ++m) {
        const bool odd = (m % 2) != 0;
        const auto t0 = Clock::now();
        SendMove(target, odd ? a : b, odd ? ga : gb);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        total += Seconds(t0, Clock::now());
    }
    *paints = probe.count - before;
    return total / moves;
}

}  // namespace

void Settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

namespace {

HoverPlan PlanHover(int visible)
{
    HoverPlan plan;
    const int k = std::max(1, visible);
    for (int j = 0; j < 5; ++j) {
        const int row = std::min(k - 1, static_cast<int>((j + 0.5) * k / 5));
        if (plan.rows.empty() || plan.rows.back() != row)
            plan.rows.push_back(row);
    }
    if (plan.rows.size() < 2)
        plan.rows = {0, std::min(1, k - 1)};
    return plan;
}

// Highlights the plan's first row (QMenu ignores the first motions after a popup), then times
// the plan's moves.
template <class Phase>
double Hover(Subject& s, PaintProbe& probe, const HoverPlan& plan, std::vector<QRegion>& painted, bool record)
{
    QWidget* surface = s.Surface();
    std::vector<QPoint> locals, globals;
    for (int row : plan.rows) {
        const QPoint p = RowPoint(s, row, 0);
        if (!s.Hits(p, row))
            Fail(std::string(s.Name()) + ": the hover point of row " + std::to_string(row) + " is not on that row");
        locals.push_back(p);
        globals.push_back(surface->mapToGlobal(p));
    }
    // A first move elsewhere, in case the first row is highlighted already.
    {
        const int before = probe.count;
        SendMove(surface, locals[1], globals[1]);
        WaitForPaint(probe, before, 0.5);
    }
    bool highlighted = false;
    for (int tries = 0; tries < 12 && !highlighted; ++tries) {
        const int before = probe.count;
        probe.region = QRegion();
        const QPoint jitter(tries % 2, 0);
        SendMove(surface, locals[0] + jitter, globals[0] + jitter);
        highlighted = WaitForPaint(probe, before, 0.5) && probe.region.intersects(s.RowRect(plan.rows[0]));
    }
    if (!highlighted)
        Fail(std::string(s.Name()) + ": moving onto a row never highlighted it");
    double perMove = 0;
    RunPhase<Phase>(record, [&] { perMove = HoverMoves(s, probe, plan, locals, globals, &painted); });
    return perMove;
}

}  // namespace

void RunOne(Subject& s, PicSubject* pic, int n, int visibleRows, Results& res, const Options& opt, bool record)
{
    const std::string impl = s.Name();
    Settle();
    malloc_trim(0);
    if (pic)
        pic->NoteTopLevels();
    const double heap0 = HeapBytes(), rss0 = RssBytes();

    // 1. build
    double build = 0;
    RunPhase<Build>(record, [&] {
        const auto t0 = Clock::now();
        s.Build(n);
        build = Seconds(t0, Clock::now());
    });
    const double heap1 = HeapBytes(), rss1 = RssBytes();

    PaintProbe probe;
    QWidget* surface = s.Surface();
    surface->installEventFilter(&probe);

    // 2. first show, cold then warm
    double cold = 0, warm = 0;
    RunPhase<ColdShow>(record, [&] { cold = ShowAndPaint(s, probe); });
    const double heap2 = HeapBytes(), rss2 = RssBytes();
    s.Hide();
    Settle();
    RunPhase<WarmShow>(record, [&] { warm = ShowAndPaint(s, probe); });
    const Split warmSplit = lastShow;

    // 3. hover: over rows spread across the part that both menus show, then between two
    // neighbouring rows (the same two rows at every N), then within one row
    const HoverPlan spread = PlanHover(std::min(visibleRows, n));
    HoverPlan next;
    next.rows = {std::max(0, std::min(2, n - 2)), std::max(0, std::min(2, n - 2)) + 1};
    if (n < 2)
        next.rows = {};
    std::vector<QRegion> painted;
    const double hover = Hover<HoverSpread>(s, probe, spread, painted, record);
    const Split spreadSplit = lastHover;
    const double hoverNext = next.rows.empty() ? 0 : Hover<HoverNext>(s, probe, next, painted, record);
    const Split nextSplit = lastHover;
    const HoverPlan& last = next.rows.empty() ? spread : next;
    const int lastRow = last.rows[static_cast<size_t>(last.moves % static_cast<int>(last.rows.size()))];
    int sameRowPaints = 0;
    double sameRow = 0;
    RunPhase<HoverSameRow>(record, [&] { sameRow = SameRowMoves(s, probe, lastRow, 25, &sameRowPaints); });

    if (opt.verbose) {
        std::string rows;
        for (int r : spread.rows)
            rows += std::to_string(r) + " ";
        const QRect br = painted.empty() ? QRect() : painted.back().boundingRect();
        std::fprintf(stderr, "  %s N=%d: surface %dx%d, visible rows %d, hover rows %s, last hover painted %d rect(s) "
                     "bounding %dx%d, same-row moves painted %d time(s)\n",
                     impl.c_str(), n, surface->width(), surface->height(), s.VisibleRows(), rows.c_str(),
                     painted.empty() ? 0 : static_cast<int>(painted.back().rectCount()), br.width(), br.height(),
                     sameRowPaints);
        std::fprintf(stderr, "  %s N=%d: of the warm show %.3f ms the call took %.3f ms; of a hover (spread) %.1f µs "
                     "the handlers took %.1f µs, (next row) %.1f of %.1f µs\n",
                     impl.c_str(), n, warmSplit.total * 1e3, warmSplit.call * 1e3, spreadSplit.total * 1e6,
                     spreadSplit.call * 1e6, nextSplit.call * 1e6, nextSplit.total * 1e6);
        // What PicPopup's hover handler asks of the window system on every move: activating the
        // window that is active already.
        QWidget* top = surface->window();
        if (pic && top->isActiveWindow()) {
            const auto t0 = Clock::now();
            for (int i = 0; i < 25; ++i)
                top->activateWindow();
            std::fprintf(stderr, "  %s N=%d: activateWindow() on the active menu window: %.1f µs/call\n", impl.c_str(),
                         n, Seconds(t0, Clock::now()) * 1e6 / 25);
            Settle();
        }
    }

    s.Hide();
    surface->removeEventFilter(&probe);
    s.Destroy();
    Settle();

    if (!record)
        return;
    res.Add("build, µs/row", n, impl, build * 1e6 / n);
    res.Add("first show cold, ms", n, impl, cold * 1e3);
    res.Add("first show warm, ms", n, impl, warm * 1e3);
    res.Add("hover onto another row, µs/move", n, impl, hover * 1e6);
    if (!next.rows.empty())
        res.Add("hover onto the next row, µs/move", n, impl, hoverNext * 1e6);
    res.Add("hover within the row, µs/move", n, impl, sameRow * 1e6);
    res.Add("heap after build, B/row", n, impl, (heap1 - heap0) / n);
    res.Add("heap after first show, B/row", n, impl, (heap2 - heap0) / n);
    res.Add("RSS after build, B/row", n, impl, (rss1 - rss0) / n);
    res.Add("RSS after first show, B/row", n, impl, (rss2 - rss0) / n);
    if (sameRowPaints != 0)
        res.Add("hover within the row: paints per 25 moves", n, impl, sameRowPaints);
}

}  // namespace bench
