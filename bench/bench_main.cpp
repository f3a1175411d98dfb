// picpopup-bench: PicPopup against QMenu doing the same work (N rows with a 16x16 icon and the
// caption "Item <i>", both painted), and the start-up of the demo against a bare Qt program.
// Prints a Markdown table; progress goes to stderr. Run with --help for the options.
#include <picpopup/PicPopup.h>
#include "PressToPixels.h"
#include "popup_menu/PicPopup_p.h"

#include <picpopup/forms/Picture.h>

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <poll.h>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// ---- Options ---------------------------------------------------------------------------------

struct Options {
    bool smoke = false;
    std::vector<int> sizes{6, 100, 1000, 10000, 32767};
    int reps = 7;
    int repsLarge = 5;  // for N = 32767, where one repetition of both menus takes longest
    int startupRuns = 31;
    bool startup = true;
    bool verbose = false;
    bool warmup = true;
    std::string platform = "offscreen";
    std::set<std::string> onlyImpl, onlyMeasure;
    std::set<int> onlyN;
    bench::PressPlan press;  // on xcb only
};

const char* const kUsage =
    "usage: picpopup-bench [--smoke] [--reps=K] [--reps-large=K] [--startup-runs=K] [--no-startup]\n"
    "                      [--sizes=6,100,...] [--only=TOKEN,...] [--platform offscreen|xcb] [--verbose]\n"
    "  --smoke      N = 6 and 100, one repetition, no start-up; checks that both menus paint\n"
    "  --only=...   any of: picpopup qmenu | build show hover memory startup | row counts\n"
    "               (tokens of one kind restrict that kind; the others stay complete)\n"
    "  --platform   offscreen (default) or xcb (needs DISPLAY)\n"
    "Profile one phase of the recorded repetitions, e.g. the hover of PicPopup at N=32767:\n"
    "  valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*Profiled<*HoverSpread*' \\\n"
    "    --callgrind-out-file=hover.cg picpopup-bench --only=picpopup,hover,32767 --reps=1\n"
    "  phases: Build ColdShow WarmShow HoverSpread HoverNext HoverSameRow (the unrecorded warm-up\n"
    "  round and the calibration run outside them)\n";

std::vector<int> ParseInts(const std::string& s)
{
    std::vector<int> out;
    size_t pos = 0;
    while (pos <= s.size()) {
        const size_t comma = s.find(',', pos);
        const std::string tok = s.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        if (!tok.empty())
            out.push_back(std::atoi(tok.c_str()));
        if (comma == std::string::npos)
            break;
        pos = comma + 1;
    }
    return out;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

Options ParseOptions(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--smoke") {
            o.smoke = true;
        } else if (StartsWith(a, "--reps=")) {
            o.reps = o.repsLarge = std::max(1, std::atoi(a.c_str() + 7));
        } else if (StartsWith(a, "--reps-large=")) {
            o.repsLarge = std::max(1, std::atoi(a.c_str() + 13));
        } else if (StartsWith(a, "--startup-runs=")) {
            o.startupRuns = std::max(1, std::atoi(a.c_str() + 15));
        } else if (a == "--no-startup") {
            o.startup = false;
        } else if (StartsWith(a, "--sizes=")) {
            o.sizes = ParseInts(a.substr(8));
        } else if (a == "--no-warmup") {
            o.warmup = false;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (StartsWith(a, "--platform=")) {
            o.platform = a.substr(11);
        } else if (a == "--platform" && i + 1 < argc) {
            o.platform = argv[++i];
        } else if (StartsWith(a, "--only=")) {
            std::string rest = a.substr(7);
            size_t pos = 0;
            while (pos <= rest.size()) {
                const size_t comma = rest.find(',', pos);
                const std::string tok = rest.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
                if (tok == "picpopup" || tok == "qmenu")
                    o.onlyImpl.insert(tok);
                else if (tok == "build" || tok == "show" || tok == "hover" || tok == "memory" || tok == "startup" ||
                         tok == "press")
                    o.onlyMeasure.insert(tok);
                else if (!tok.empty() && tok.find_first_not_of("0123456789") == std::string::npos)
                    o.onlyN.insert(std::atoi(tok.c_str()));
                else if (!tok.empty()) {
                    std::fprintf(stderr, "picpopup-bench: unknown --only token '%s'\n%s", tok.c_str(), kUsage);
                    std::exit(2);
                }
                if (comma == std::string::npos)
                    break;
                pos = comma + 1;
            }
        } else if (bench::ParsePressArgument(a, o.press)) {
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            std::fputs(bench::kPressUsage, stdout);
            std::exit(0);
        } else {
            std::fprintf(stderr, "picpopup-bench: unknown argument '%s'\n%s", a.c_str(), kUsage);
            std::exit(2);
        }
    }
    if (o.smoke) {
        o.sizes = {6, 100};
        o.reps = o.repsLarge = 1;
        o.startup = false;
        bench::MakeSmokePlan(o.press);
    }
    o.press.verbose = o.verbose;
    o.press.warmup = o.warmup;
    if (!o.onlyImpl.empty()) {
        o.press.pic = o.onlyImpl.count("picpopup") > 0;
        o.press.qmenu = o.onlyImpl.count("qmenu") > 0;
    }
    if (!o.onlyMeasure.empty() && !o.onlyMeasure.count("press"))
        o.press.enabled = false;
    if (!o.onlyN.empty()) {
        std::vector<int> kept;
        for (int n : o.press.sizes)
            if (o.onlyN.count(n))
                kept.push_back(n);
        o.press.sizes = kept;
    }
    if (!o.onlyN.empty()) {
        std::vector<int> kept;
        for (int n : o.sizes.empty() ? std::vector<int>(o.onlyN.begin(), o.onlyN.end()) : o.sizes)
            if (o.onlyN.count(n))
                kept.push_back(n);
        for (int n : o.onlyN)
            if (std::find(kept.begin(), kept.end(), n) == kept.end())
                kept.push_back(n);
        o.sizes = kept;
    }
    // Start-up compares two programs, so it runs unless the filters leave it out.
    if (!o.onlyMeasure.empty() && !o.onlyMeasure.count("startup"))
        o.startup = false;
    // The in-process rows run unless the filters ask only for rows of other kinds.
    const auto notInProcess = [](const std::string& m) { return m == "startup" || m == "press"; };
    if (!o.onlyMeasure.empty() && std::all_of(o.onlyMeasure.begin(), o.onlyMeasure.end(), notInProcess))
        o.sizes.clear();
    return o;
}

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "picpopup-bench: FAILED: %s\n", what.c_str());
    std::fflush(stderr);
    std::_Exit(2);
}

// ---- Clocks and memory ----------------------------------------------------------------------

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Heap bytes in use: small chunks plus the mmapped large ones (row vectors, backing stores).
double HeapBytes()
{
    const struct mallinfo2 mi = mallinfo2();
    return static_cast<double>(mi.uordblks) + static_cast<double>(mi.hblkhd);
}

double RssBytes()
{
    std::ifstream f("/proc/self/statm");
    long size = 0, resident = 0;
    f >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// ---- Paint detection ----------------------------------------------------------------------

// Counts the paint events of one widget and collects what they covered.
class PaintProbe : public QObject {
public:
    int count = 0;
    QRegion region;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            ++count;
            region += static_cast<QPaintEvent*>(e)->region();
        }
        return QObject::eventFilter(watched, e);
    }
};

// Runs the event loop until the probed widget has been painted once more. The filter sees the
// paint event before the widget handles it; the processEvents call that delivered it returns
// only after the paint pass and the flush of the backing store, so the paint is complete then.
bool WaitForPaint(const PaintProbe& probe, int before, double timeoutSeconds = 20.0)
{
    const auto start = Clock::now();
    while (probe.count == before) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (probe.count == before && Seconds(start, Clock::now()) > timeoutSeconds)
            return false;
    }
    return true;
}

// ---- The two menus behind one interface ------------------------------------------------------

class Subject {
public:
    virtual ~Subject() = default;
    virtual const char* Name() const = 0;
    virtual void Build(int n) = 0;  // timed: create the menu and add n rows
    virtual void Show() = 0;        // timed together with the wait for the first paint
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    // After Build: the widget that paints the rows and takes the pointer.
    virtual QWidget* Surface() = 0;
    // After Show, in Surface() coordinates.
    virtual QRect RowRect(int i) = 0;
    virtual int VisibleRows() = 0;
    // Whether a pointer at p (in Surface()) would be on row i.
    virtual bool Hits(const QPoint& p, int i) = 0;
};

class PicSubject : public Subject {
public:
    explicit PicSubject(forms::Picture icon) : icon_(std::move(icon)) {}
    const char* Name() const override { return "PicPopup"; }

    void Build(int n) override
    {
        menu_ = std::make_unique<PicPopup>();
        for (int i = 0; i < n; ++i)
            menu_->AddItem(QStringLiteral("Item %1").arg(i), icon_);
        n_ = n;
    }
    void Show() override { menu_->ShowMenu(0, 0); }
    void Hide() override { menu_->HideMenu(); }
    void Destroy() override
    {
        menu_->DestroyMenu();
        menu_.reset();
        surface_ = nullptr;
    }

    void NoteTopLevels()
    {
        before_.clear();
        for (QWidget* w : QApplication::topLevelWidgets())
            before_.insert(w);
    }

    // The menu's window is the new frameless tool window; its client area, at (3,3) inside the
    // raised frame, paints the rows and tracks the pointer.
    QWidget* Surface() override
    {
        if (surface_)
            return surface_;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (before_.count(top) || top->windowType() != Qt::Tool || !(top->windowFlags() & Qt::FramelessWindowHint))
                continue;
            for (QObject* o : top->children()) {
                auto* w = qobject_cast<QWidget*>(o);
                if (w && w->pos() == QPoint(3, 3) && w->hasMouseTracking())
                    surface_ = w;
            }
        }
        if (!surface_)
            Fail("the PicPopup window or its client area was not found");
        return surface_;
    }
    QRect RowRect(int i) override { return QRect(0, 19 * i, surface_->width(), 19); }
    int VisibleRows() override { return std::min(n_, surface_->height() / 19); }
    bool Hits(const QPoint& p, int i) override
    {
        return p.y() >= 19 * i && p.y() < 19 * i + 19 && p.y() < surface_->height() && forms::LoadedControls(*menu_) &&
            i <= forms::LoadedControls(*menu_)->LBLmenu.UBound();
    }

private:
    forms::Picture icon_;
    std::unique_ptr<PicPopup> menu_;
    std::set<QWidget*> before_;
    QWidget* surface_ = nullptr;
    int n_ = 0;
};

class QMenuSubject : public Subject {
public:
    explicit QMenuSubject(QIcon icon) : icon_(std::move(icon)) {}
    const char* Name() const override { return "QMenu"; }

    void Build(int n) override
    {
        menu_ = new QMenu;
        for (int i = 0; i < n; ++i)
            menu_->addAction(icon_, QStringLiteral("Item %1").arg(i));
    }
    void Show() override { menu_->popup(QPoint(0, 0)); }
    void Hide() override { menu_->hide(); }
    void Destroy() override
    {
        delete menu_.data();
        actions_.clear();
    }

    QWidget* Surface() override { return menu_; }
    QRect RowRect(int i) override { return menu_->actionGeometry(Actions().at(static_cast<size_t>(i))); }
    // Rows wholly inside the menu, clear of the scroll arrow at the bottom.
    int VisibleRows() override
    {
        const auto& acts = Actions();
        int k = 0;
        const int limit = menu_->height() - 2 * menu_->style()->pixelMetric(QStyle::PM_MenuScrollerHeight, nullptr, menu_);
        while (static_cast<size_t>(k) < acts.size() && menu_->actionGeometry(acts[static_cast<size_t>(k)]).bottom() < limit)
            ++k;
        return k;
    }
    bool Hits(const QPoint& p, int i) override { return menu_->actionAt(p) == Actions().at(static_cast<size_t>(i)); }

private:
    const std::vector<QAction*>& Actions()
    {
        if (actions_.empty()) {
            const QList<QAction*> all = menu_->actions();
            actions_.assign(all.begin(), all.end());
        }
        return actions_;
    }

    QIcon icon_;
    QPointer<QMenu> menu_;
    std::vector<QAction*> actions_;
};

// ---- Results ---------------------------------------------------------------------------------

struct Results {
    // measure -> N -> impl -> samples
    std::map<std::string, std::map<int, std::map<std::string, std::vector<double>>>> data;
    void Add(const std::string& measure, int n, const std::string& impl, double v) { data[measure][n][impl].push_back(v); }
};

// The measures in the order they are printed, with the --only group each belongs to.
struct MeasureInfo {
    const char* name;
    const char* group;
};
const MeasureInfo kMeasures[] = {
    {"build, µs/row", "build"},
    {"first show cold, ms", "show"},
    {"first show warm, ms", "show"},
    {"hover onto another row, µs/move", "hover"},
    {"hover onto the next row, µs/move", "hover"},
    {"hover within the row, µs/move", "hover"},
    {"heap after build, B/row", "memory"},
    {"heap after first show, B/row", "memory"},
    {"RSS after build, B/row", "memory"},
    {"RSS after first show, B/row", "memory"},
    {bench::kPressColdMeasure, "press"},
    {bench::kPressWarmMeasure, "press"},
    {bench::kPressFirstMeasure, "press"},
};

// ---- Timed phases ----------------------------------------------------------------------------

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

// ---- One repetition of one menu at one size --------------------------------------------------

void Settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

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

// ---- Start-up ----------------------------------------------------------------------------------

double MonotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e9 + static_cast<double>(ts.tv_nsec);
}

std::string SelfDir()
{
    char buf[4096];
    const ssize_t len = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (len <= 0)
        Fail("cannot read /proc/self/exe");
    buf[len] = '\0';
    std::string p(buf);
    return p.substr(0, p.rfind('/'));
}

// Spawns the program and returns milliseconds from just before the spawn to the moment it
// reports the end of its first paint (CLOCK_MONOTONIC is shared by all processes).
double StartupOnce(const std::string& exe, bool verbose)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        Fail("pipe2");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
    if (!verbose)
        posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
    pid_t pid = 0;
    const double t0 = MonotonicNs();
    const int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        Fail("cannot start " + exe + ": " + std::strerror(rc));
    }
    std::string out;
    char buf[256];
    const auto start = Clock::now();
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        const int r = poll(&p, 1, 1000);
        if (r > 0) {
            const ssize_t got = read(fds[0], buf, sizeof buf);
            if (got <= 0)
                break;
            out.append(buf, static_cast<size_t>(got));
        } else if (r < 0 && errno != EINTR) {
            break;
        }
        if (Seconds(start, Clock::now()) > 30) {
            kill(pid, SIGKILL);
            break;
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const size_t at = out.find("FIRSTPAINT ");
    if (at == std::string::npos)
        Fail(exe + " did not report its first paint (exit status " + std::to_string(status) + ")");
    const double t1 = std::strtod(out.c_str() + at + 11, nullptr);
    return (t1 - t0) / 1e6;
}

// ---- Printing ----------------------------------------------------------------------------------

std::string Fmt(double v)
{
    char buf[64];
    const double a = std::abs(v);
    if (a >= 100)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else if (a >= 10)
        std::snprintf(buf, sizeof buf, "%.1f", v);
    else if (a >= 1)
        std::snprintf(buf, sizeof buf, "%.2f", v);
    else
        std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

struct Stat {
    double median = 0, min = 0, max = 0;
    size_t count = 0;
};

Stat Summarize(std::vector<double> v)
{
    Stat s;
    if (v.empty())
        return s;
    std::sort(v.begin(), v.end());
    s.count = v.size();
    s.min = v.front();
    s.max = v.back();
    s.median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    return s;
}

std::string Cell(const std::vector<double>* v)
{
    if (!v || v->empty())
        return "—";
    const Stat s = Summarize(*v);
    return Fmt(s.median) + " [" + Fmt(s.min) + "–" + Fmt(s.max) + "] ×" + std::to_string(s.count);
}

// Pads to a width counted in code points, so the table stays aligned with µ, × and dashes.
std::string Pad(const std::string& s, size_t width)
{
    size_t cps = 0;
    for (unsigned char c : s)
        cps += (c & 0xC0) != 0x80;
    return s + std::string(width > cps ? width - cps : 0, ' ');
}

void PrintRow(const std::vector<std::string>& cells, const std::vector<size_t>& widths)
{
    std::string line = "|";
    for (size_t i = 0; i < cells.size(); ++i) {
        line += ' ';
        line += Pad(cells[i], widths[i]);
        line += " |";
    }
    std::puts(line.c_str());
}

double Median(const Results& res, const std::string& measure, int n, const std::string& impl, bool* ok)
{
    const auto m = res.data.find(measure);
    if (m != res.data.end()) {
        const auto byN = m->second.find(n);
        if (byN != m->second.end()) {
            const auto v = byN->second.find(impl);
            if (v != byN->second.end() && !v->second.empty()) {
                *ok = true;
                return Summarize(v->second).median;
            }
        }
    }
    *ok = false;
    return 0;
}

std::string CpuModel()
{
    std::ifstream f("/proc/cpuinfo");
    std::string line;
    while (std::getline(f, line))
        if (StartsWith(line, "model name")) {
            const size_t colon = line.find(':');
            return colon == std::string::npos ? line : line.substr(colon + 2);
        }
    return "unknown";
}

// The 1, 5 and 15 minute load averages: other work on the machine moves the figures.
std::string LoadAverage()
{
    std::ifstream f("/proc/loadavg");
    std::string a, b, c;
    f >> a >> b >> c;
    return a.empty() ? std::string("unknown") : a + " " + b + " " + c;
}

void PrintTargets(const Results& res)
{
    std::puts("");
    std::puts("Targets (on the medians above):");
    auto ratio = [&](const std::string& m, int n, double* r) {
        bool a = false, b = false;
        const double p = Median(res, m, n, "PicPopup", &a), q = Median(res, m, n, "QMenu", &b);
        if (!a || !b || q == 0)
            return false;
        *r = p / q;
        return true;
    };
    auto line = [](bool met, const std::string& text) {
        std::printf("- %s %s\n", met ? "met   " : "MISSED", text.c_str());
    };
    double r = 0;
    if (ratio("build, µs/row", 1000, &r))
        line(r <= 0.5, "build per row at N=1000 ≤ 0.5× QMenu: " + Fmt(r) + "×");
    if (ratio("build, µs/row", 32767, &r))
        line(r <= 0.1, "build per row at N=32767 ≤ 0.1× QMenu: " + Fmt(r) + "×");
    for (const char* m : {"first show cold, ms", "first show warm, ms", "hover onto another row, µs/move",
                          "hover onto the next row, µs/move"}) {
        if (ratio(m, 6, &r))
            line(r <= 1.0, std::string(m) + " at N=6 ≤ 1× QMenu: " + Fmt(r) + "×");
        for (int n : {1000, 10000, 32767})
            if (ratio(m, n, &r))
                line(r <= 0.5, std::string(m) + " at N=" + std::to_string(n) + " ≤ 0.5× QMenu: " + Fmt(r) + "×");
    }
    for (const char* m : {"hover onto another row, µs/move", "hover onto the next row, µs/move"}) {
        bool a = false, b = false;
        const double h6 = Median(res, m, 6, "PicPopup", &a);
        const double hBig = Median(res, m, 32767, "PicPopup", &b);
        if (a && b && h6 > 0)
            line(hBig / h6 <= 1.5, std::string("PicPopup ") + m + " at N=32767 within 1.5× of N=6: " + Fmt(hBig / h6) + "×");
    }
    for (const char* m : {"heap after build, B/row", "heap after first show, B/row"})
        for (int n : {1000, 10000, 32767})
            if (ratio(m, n, &r))
                line(r <= 0.5, std::string(m) + " at N=" + std::to_string(n) + " ≤ 0.5× QMenu: " + Fmt(r) + "×");
    if (ratio("start-up, ms (exec → first paint)", 0, &r))
        line(r <= 1.2, "start-up ≤ 1.2× the bare Qt program: " + Fmt(r) + "×");
    bench::PrintPressTargets([&](const std::string& m, int n, const std::string& impl, double* v) {
        bool ok = false;
        *v = Median(res, m, n, impl, &ok);
        return ok;
    });
}

}  // namespace

// The platform's notes on what it cannot do (raise, keyboard grab) are expected; keep the rest.
QtMessageHandler previousHandler = nullptr;
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")) ||
        message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    previousHandler(type, context, message);
}

int main(int argc, char** argv)
{
    const std::string loadAtStart = LoadAverage();
    const Options opt = ParseOptions(argc, argv);
    if (!opt.verbose)
        previousHandler = qInstallMessageHandler(QuietHandler);

    const bool xcb = opt.platform == "xcb";
    if (xcb && qEnvironmentVariableIsEmpty("DISPLAY"))
        Fail("--platform xcb needs DISPLAY");
    if (!xcb && opt.platform != "offscreen")
        Fail("unknown platform '" + opt.platform + "' (offscreen or xcb)");
    qputenv("QT_QPA_PLATFORM", xcb ? "xcb" : "offscreen");
    // The offscreen platform reads fonts from a directory, not from fontconfig.
    if (!xcb && qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR") && access("/usr/share/fonts/truetype/dejavu", R_OK) == 0)
        qputenv("QT_QPA_FONTDIR", "/usr/share/fonts/truetype/dejavu");

    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // Menu animations would put timers between the show and the paint; both menus paint at once.
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
    QApplication::setEffectEnabled(Qt::UI_FadeMenu, false);

    // One icon for both menus, loaded once as a program would.
    const forms::Picture picture = forms::LoadPicture(QStringLiteral(":/picpopup/icon_a.ico"));
    const QIcon icon(picture->Pixmap());
    bench::RunPressChildIfAsked(opt.press, picture, icon);

    PicSubject pic(picture);
    QMenuSubject qmenu(icon);
    const bool runPic = opt.onlyImpl.empty() || opt.onlyImpl.count("picpopup");
    const bool runQMenu = opt.onlyImpl.empty() || opt.onlyImpl.count("qmenu");

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->geometry() : QRect();

    Results res;

    // An unrecorded round of both menus first, so that neither pays alone for the process-wide
    // first use of fonts, style and icon. Before it, the number of QMenu rows that fit on the
    // screen, which bounds the hover rows that both menus visit.
    int visibleBoth = 1 << 30;
    if (!opt.sizes.empty()) {
        // QMenu's rows are the taller ones; every hover point is checked against both menus.
        qmenu.Build(2000);
        qmenu.Show();
        for (int i = 0; i < 200; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        visibleBoth = qmenu.VisibleRows();
        qmenu.Hide();
        qmenu.Destroy();
        Settle();
        if (opt.warmup) {
            RunOne(pic, &pic, 6, visibleBoth, res, opt, false);
            RunOne(qmenu, nullptr, 6, visibleBoth, res, opt, false);
        }
    }

    for (int n : opt.sizes) {
        if (n < 2 || n > 32767)
            Fail("row counts run from 2 to 32767 (a hover needs two rows)");
        const int reps = n >= 32767 ? opt.repsLarge : opt.reps;
        for (int rep = 0; rep < reps; ++rep) {
            std::fprintf(stderr, "N=%d repetition %d/%d\n", n, rep + 1, reps);
            // Alternate which menu goes first, so drift and heap state do not favour one.
            const bool picFirst = rep % 2 == 0;
            for (int k = 0; k < 2; ++k) {
                const bool doPic = (k == 0) == picFirst;
                if (doPic && runPic)
                    RunOne(pic, &pic, n, visibleBoth, res, opt, true);
                else if (!doPic && runQMenu)
                    RunOne(qmenu, nullptr, n, visibleBoth, res, opt, true);
            }
        }
    }

    // Press to pixels needs the X server itself; offscreen has none.
    std::string pressNote;
    if (opt.press.enabled && !opt.press.sizes.empty()) {
        if (!xcb)
            pressNote = "not run: --platform xcb only";
        else if (!(pressNote = bench::PressToPixelsMissing()).empty())
            pressNote = "not run: " + pressNote;
        else
            for (const bench::PressSample& p : bench::RunPressToPixels(opt.press, picture, icon))
                res.Add(p.measure, p.n, p.impl, p.ms);
    }

    if (opt.startup) {
        const std::string dir = SelfDir();
        const std::string demo = dir + "/picpopup-bench-demo", bare = dir + "/picpopup-bench-bare";
        StartupOnce(demo, opt.verbose);  // unrecorded: loads both into the page cache
        StartupOnce(bare, opt.verbose);
        for (int i = 0; i < opt.startupRuns; ++i) {
            std::fprintf(stderr, "start-up run %d/%d\n", i + 1, opt.startupRuns);
            const bool demoFirst = i % 2 == 0;
            for (int k = 0; k < 2; ++k) {
                const bool doDemo = (k == 0) == demoFirst;
                const double ms = StartupOnce(doDemo ? demo : bare, opt.verbose);
                res.Add("start-up, ms (exec → first paint)", 0, doDemo ? "PicPopup" : "QMenu", ms);
            }
        }
    }

    // ---- Report ----
    long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    std::printf("picpopup-bench: Qt %s, platform %s, screen %dx%d, build type %s\n", qVersion(),
                xcb ? "xcb" : "offscreen", screenRect.width(), screenRect.height(),
                *PICPOPUP_BENCH_BUILD_TYPE ? PICPOPUP_BENCH_BUILD_TYPE : "(none)");
    std::printf("machine: %ld CPUs, %s, load average %s at the start, %s at the end\n", cpus, CpuModel().c_str(),
                loadAtStart.c_str(), LoadAverage().c_str());
    std::puts("each cell: median [min–max] ×repetitions");
    if (!pressNote.empty())
        std::printf("press to pixels: %s\n", pressNote.c_str());
    else if (res.data.count(bench::kPressColdMeasure))
        std::puts("press to pixels: an XTest right press on a plain window that shows the menu at the cursor, to "
                  "the DAMAGE report that completes the menu's rectangle on the screen after its first paint");
    if (!opt.sizes.empty())
        std::printf("hover: rows spread over the first %d rows (which both menus show), or rows 2 and 3 for the next "
                    "row\n", visibleBoth);
    if (opt.startup)
        std::puts("start-up: the demo built from its sources (PicPopup column) against a bare Qt window of the same "
                  "layout (QMenu column)");
    std::puts("");

    const std::vector<std::string> header{"measure", "N", "PicPopup", "QMenu", "PicPopup/QMenu"};
    std::vector<std::vector<std::string>> rows;
    auto addRows = [&](const std::string& measure, const std::string& group) {
        if (!opt.onlyMeasure.empty() && !opt.onlyMeasure.count(group))
            return;
        const auto m = res.data.find(measure);
        if (m == res.data.end())
            return;
        for (const auto& [n, byImpl] : m->second) {
            const auto p = byImpl.find("PicPopup"), q = byImpl.find("QMenu");
            const std::vector<double>* pv = p == byImpl.end() ? nullptr : &p->second;
            const std::vector<double>* qv = q == byImpl.end() ? nullptr : &q->second;
            std::string ratio = "—";
            if (pv && qv && !pv->empty() && !qv->empty() && Summarize(*qv).median != 0)
                ratio = Fmt(Summarize(*pv).median / Summarize(*qv).median);
            rows.push_back({measure, n == 0 ? "—" : std::to_string(n), Cell(pv), Cell(qv), ratio});
        }
    };
    for (const MeasureInfo& m : kMeasures)
        addRows(m.name, m.group);
    addRows("hover within the row: paints per 25 moves", "hover");
    addRows("start-up, ms (exec → first paint)", "startup");

    std::vector<size_t> widths(header.size(), 0);
    for (size_t i = 0; i < header.size(); ++i)
        widths[i] = Pad(header[i], 0).size();
    for (const auto& r : rows)
        for (size_t i = 0; i < r.size(); ++i) {
            size_t cps = 0;
            for (unsigned char c : r[i])
                cps += (c & 0xC0) != 0x80;
            widths[i] = std::max(widths[i], cps);
        }
    PrintRow(header, widths);
    std::vector<std::string> rule;
    for (size_t w : widths)
        rule.push_back(std::string(w, '-'));
    PrintRow(rule, widths);
    for (const auto& r : rows)
        PrintRow(r, widths);

    if (!opt.smoke)
        PrintTargets(res);
    std::fflush(stdout);
    return 0;
}
