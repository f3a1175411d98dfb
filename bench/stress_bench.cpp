/*
 * Times PicPopup under load and prints a Markdown table: one more line in a filled event log, rows
 * added to a shown menu, and very long captions. The measurements share one pattern: a PaintProbe
 * is installed as event filter on the widget, its count is read, the clock starts, the work is
 * done, and the wait ends once a later paint is seen. RunStressBench runs the three groups in turn
 * and compares each case with the first of its group, so the order of the cases matters.
 */
#include "Fail.h"
#include "Form1.h"
#include "Probes.h"
#include "StressBench.h"
#include "forms/FormWindow_p.h"
#include "popup_menu/PicPopup_p.h"

#include <picpopup/PicPopup.h>
#include <picpopup/Picture.h>
#include <picpopup/forms/Application.h>

#include <QApplication>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace picpopup;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Every wait has a deadline, and one that passes ends the run with what it saw: a paint that never
// came is no figure.
void WaitForPaintOrFail(const bench::PaintProbe& probe, int before, const std::string& what)
{
    if (!bench::WaitForPaint(probe, before))
        bench::Fail(what + ": no paint within the deadline");
}

// Until the window is on the screen and active: a window manager that activates a just-mapped
// window after the menu has opened takes the focus from the menu, which then closes.
void WaitUntilActive(QWidget* window, const std::string& what)
{
    const auto start = Clock::now();
    // The window handle is null until the native window exists, so it is tested before isExposed
    // is asked of it.
    while (!(window->windowHandle() && window->windowHandle()->isExposed() && window->isActiveWindow())) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (Ms(start, Clock::now()) > 20000)
            bench::Fail(what + ": the window was not shown and activated within the deadline");
    }
}

// Takes a copy because it sorts. With an even count this is the upper of the two middle values: 1,
// 2, 3, 4 gives v[2], which is 3. An empty list gives 0.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Median, smallest, largest and count: 1.234, 2 and 3.5 become "2 [1.23–3.5] ×3". The empty case
// must return first, since min_element and max_element would yield end(), which may not be
// dereferenced.
std::string Cell(const std::vector<double>& v)
{
    if (v.empty())
        return "—";
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.3g [%.3g–%.3g] ×%zu", Median(v), *std::min_element(v.begin(), v.end()),
                  *std::max_element(v.begin(), v.end()), v.size());
    return buf;
}

// sendEvent delivers the move before it returns, without the event queue, so the effects of the
// menu's handlers can be checked on the next line. No button is held, which makes it a plain
// hover.
void SendMove(QWidget* w, const QPoint& p)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

QWidget* ClientOf(PicPopup& m) { return &forms::Application::FromHandle(m.hWnd())->Client(); }

// ---- The event log ----------------------------------------------------------------------------

// One new line of Form1's log: a hover onto the other of rows 0 and 1 raises MouseMove, whose
// line is added, selected and scrolled into view; timed until the list has repainted.
std::vector<double> LogLineCost(int lines, int samples)
{
    const std::string what = "event log at " + std::to_string(lines) + " lines";
    Form1 form;
    form.Show();
    Form1::Controls* c = forms::LoadedControls(form);
    // The list is filled directly and not by hovering, and before the clock runs: only the lines
    // added in the sampling loop are timed.
    for (int i = 0; i < lines; ++i)
        c->LST.AddItem(QStringLiteral("MouseMove on %1").arg(i % 5));
    c->LST.setListIndex(c->LST.NewIndex());
    QWidget* formWindow = forms::Application::FromHandle(form.hWnd());
    WaitUntilActive(formWindow, what);
    PicPopup* menu = form.Menu();
    QWidget* client = ClientOf(*menu);
    // Waiting for the menu's own first paint keeps that work out of the first timed hover.
    bench::PaintProbe menuProbe;
    client->installEventFilter(&menuProbe);
    menu->ShowMenu(0, 0);
    WaitForPaintOrFail(menuProbe, 0, what + ", the menu's first paint");
    client->removeEventFilter(&menuProbe);
    QWidget* viewport = formWindow->findChild<QTableWidget*>()->viewport();
    bench::PaintProbe probe;
    viewport->installEventFilter(&probe);
    std::vector<double> out;
    // Two extra moves make up for the two that are dropped below: 31 samples take 33 moves.
    for (int i = 0; i < samples + 2; ++i) {
        // Both counts are read before the move. A paint count read after it could already include
        // the awaited repaint, and the wait would then run into its deadline.
        const int before = probe.count;
        const int32_t count = c->LST.ListCount();
        const auto t0 = Clock::now();
        // The y values alternate between 10 and 29, so each move enters the row that the one
        // before it left. A second move within the same row would not give the new line that the
        // check below demands.
        SendMove(client, QPoint(40, 19 * (i % 2) + 10));
        if (c->LST.ListCount() != count + 1)
            bench::Fail(what + ": a hover onto another row added " + std::to_string(c->LST.ListCount() - count) +
                        " line(s) instead of one (the menu is " + (PicPopupPrivate::get(*menu).Visible() ? "shown" : "hidden") + ")");
        WaitForPaintOrFail(probe, before, what + ", the list's repaint after a new line");
        const auto t1 = Clock::now();
        if (i >= 2)  // the first two lines warm up
            out.push_back(Ms(t0, t1));
    }
    viewport->removeEventFilter(&probe);
    menu->HideMenu();
    form.Unload();
    QCoreApplication::processEvents();
    return out;
}

// ---- A long caption -------------------------------------------------------------------------

struct CaptionCosts {
    // Three parallel series in milliseconds; each call of CaptionCost appends one value to each,
    // so repetitions collect in the same object.
    std::vector<double> add, show, repaint;
};

void CaptionCost(const QString& caption, CaptionCosts& costs)
{
    PicPopup m;
    m.AddItem(QStringLiteral("New"));
    // The window loaded (rows added before it was wait for the program to be idle): the long
    // caption's row is added and measured at once.
    PicPopupPrivate::get(m);
    auto t0 = Clock::now();
    m.AddItem(caption);
    costs.add.push_back(Ms(t0, Clock::now()));
    // Shown, the row is clipped to the window, whose width is limited to the screen.
    PicPopupPrivate::LoadedControls(m);
    // The client is fetched and the probe installed while the menu is still hidden, so the first
    // paint cannot be missed and the wait below can start from 0.
    QWidget* client = ClientOf(m);
    bench::PaintProbe probe;
    client->installEventFilter(&probe);
    t0 = Clock::now();
    m.ShowMenu(0, 0);
    WaitForPaintOrFail(probe, 0, "a long caption's first show");
    costs.show.push_back(Ms(t0, Clock::now()));
    // update() only schedules a paint, so the wait that follows is part of the measurement. The
    // count is read again because the first show has already raised it.
    const int before = probe.count;
    t0 = Clock::now();
    client->update();
    WaitForPaintOrFail(probe, before, "a long caption's repaint");
    costs.repaint.push_back(Ms(t0, Clock::now()));
    client->removeEventFilter(&probe);
    m.DestroyMenu();
    // Processing events outside an event loop does not carry out deleteLater() requests, and the
    // benchmark runs without app.exec(). They are therefore delivered here, so that objects left
    // for deletion do not pile up over the repetitions.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- A shown menu that grows -----------------------------------------------------------------

constexpr int kGrowBy = 100;

// Rows with an icon added to a shown menu of `rows` rows, kGrowBy at a time, each widening the
// menu by its icon column; timed until the window has repainted.
std::vector<double> GrowShownCost(int rows, int samples)
{
    const picpopup::Picture icon = picpopup::LoadPicture(QStringLiteral(":/picpopup/icon_a.ico"));
    PicPopup m;
    for (int i = 0; i < rows; ++i)
        m.AddItem(QStringLiteral("Item %1").arg(i), icon);
    m.ShowMenu(0, 0);
    QWidget* client = ClientOf(m);
    bench::PaintProbe probe;
    client->installEventFilter(&probe);
    WaitForPaintOrFail(probe, 0, "a growing menu's first show");
    std::vector<double> out;
    // The menu is not reset between samples, so later ones start from a larger menu: with 6 rows
    // and 5 samples they start at 6, 106, 206, 306 and 406 rows.
    for (int s = 0; s < samples; ++s) {
        const int before = probe.count;
        const auto t0 = Clock::now();
        // All hundred rows go in before events are processed again, so one sample is the cost of
        // the whole batch up to the next paint, not of a single row.
        for (int i = 0; i < kGrowBy; ++i)
            m.AddItem(QStringLiteral("More %1").arg(i), icon);
        WaitForPaintOrFail(probe, before, "a shown menu's repaint after it grew");
        out.push_back(Ms(t0, Clock::now()));
    }
    client->removeEventFilter(&probe);
    m.DestroyMenu();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return out;
}

// The fixed seed gives the same text on each call, which keeps repetitions comparable. The bound
// is exclusive, so units run from 0 to 0xFFFF and include unpaired surrogates: the text is in
// general not valid UTF-16.
QString RandomUtf16(int units)
{
    QRandomGenerator rng(13);
    QString s(units, Qt::Uninitialized);
    for (QChar& ch : s)
        ch = QChar(static_cast<char16_t>(rng.bounded(0x10000)));
    return s;
}

}  // namespace

void RunStressBench(bool smoke)
{
    const int reps = smoke ? 1 : 5;
    std::vector<std::vector<std::string>> rows;

    // 0 has to stay the first size: its result is the divisor for the others, and its own ratio
    // cell keeps the dash. Medians of 3 ms and 2 ms would give "1.50".
    const std::vector<int> sizes = smoke ? std::vector<int>{0, 1000} : std::vector<int>{0, 10000, 100000};
    std::vector<double> first;
    for (int n : sizes) {
        std::fprintf(stderr, "event log at %d lines\n", n);
        const std::vector<double> v = LogLineCost(n, smoke ? 3 : 31);
        if (n == 0)
            first = v;
        char ratio[32] = "—";
        if (n != 0 && !first.empty())
            std::snprintf(ratio, sizeof ratio, "%.2f", Median(v) / Median(first));
        rows.push_back({"event log: one more line, ms", std::to_string(n) + " lines", Cell(v), ratio});
    }

    std::vector<double> small;
    // The first size must stay 6, since the ratio is left out by comparing n with that number.
    for (int n : smoke ? std::vector<int>{6, 1000} : std::vector<int>{6, 1000, 10000}) {
        std::fprintf(stderr, "shown menu of %d rows grows\n", n);
        const std::vector<double> v = GrowShownCost(n, reps);
        if (small.empty())
            small = v;
        char ratio[32] = "—";
        if (n != 6)
            std::snprintf(ratio, sizeof ratio, "%.2f", Median(v) / Median(small));
        rows.push_back({"shown menu: " + std::to_string(kGrowBy) + " more rows with icons, to the repaint, ms",
                        std::to_string(n) + " rows", Cell(v), ratio});
    }

    // Length in UTF-16 units: 1 << 16 is 65536 (64 Ki) and 1 << 20 is 1048576 (1 Mi). The case
    // names below spell these sizes out by hand and must change with them.
    const int mib = smoke ? (1 << 16) : (1 << 20);
    const struct {
        const char* name;
        QString text;
    } captions[] = {
        {"\"Item 1\"", QStringLiteral("Item 1")},
        {smoke ? "64 Ki × 'W'" : "1 Mi × 'W'", QString(mib, QLatin1Char('W'))},
        {smoke ? "64 Ki random UTF-16" : "1 Mi random UTF-16", RandomUtf16(mib)},
    };
    CaptionCosts base;
    for (const auto& c : captions) {
        CaptionCosts costs;
        for (int r = 0; r < reps; ++r) {
            std::fprintf(stderr, "caption %s, repetition %d/%d\n", c.name, r + 1, reps);
            CaptionCost(c.text, costs);
        }
        // Set after the first caption has finished its repetitions, so "Item 1" is the base and is
        // compared with itself: its rows show 1.00 where the other groups show a dash.
        if (base.add.empty())
            base = costs;
        const auto ratio = [&](const std::vector<double>& v, const std::vector<double>& b) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.2f", Median(v) / Median(b));
            return std::string(buf);
        };
        rows.push_back({"caption: AddItem, ms", c.name, Cell(costs.add), ratio(costs.add, base.add)});
        rows.push_back({"caption: ShowMenu to first paint, ms", c.name, Cell(costs.show), ratio(costs.show, base.show)});
        rows.push_back({"caption: repaint, ms", c.name, Cell(costs.repaint), ratio(costs.repaint, base.repaint)});
    }

    std::puts("");
    std::puts("| measure | case | PicPopup | against the first case |");
    std::puts("| --- | --- | --- | --- |");
    for (const auto& r : rows)
        std::printf("| %s | %s | %s | %s |\n", r[0].c_str(), r[1].c_str(), r[2].c_str(), r[3].c_str());
    std::fflush(stdout);
}
