#include "StressBench.h"

#include "Form1.h"
#include <picpopup/PicPopup.h>
#include "popup_menu/PicPopup_p.h"
#include "forms/Application_p.h"
#include "forms/FormWindow_p.h"

#include <QApplication>
#include <QTableWidget>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

struct PaintCount : QObject {
    int count = 0;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(o, e);
    }
};

// Runs the event loop until the watched widget has painted once more (or 60 s have passed).
bool WaitForPaint(const PaintCount& probe, int before)
{
    const auto start = Clock::now();
    while (probe.count == before) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (probe.count == before && Ms(start, Clock::now()) > 60000)
            return false;
    }
    return true;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::string Cell(const std::vector<double>& v)
{
    if (v.empty())
        return "—";
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.3g [%.3g–%.3g] ×%zu", Median(v), *std::min_element(v.begin(), v.end()),
                  *std::max_element(v.begin(), v.end()), v.size());
    return buf;
}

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
    Form1 form;
    form.Show();
    Form1::Controls* c = forms::LoadedControls(form);
    for (int i = 0; i < lines; ++i)
        c->LST.AddItem(QStringLiteral("MouseMove on %1").arg(i % 5));
    c->LST.setListIndex(c->LST.NewIndex());
    PicPopup* menu = form.Menu();
    menu->ShowMenu(0, 0);
    QWidget* client = ClientOf(*menu);
    QWidget* viewport = forms::Application::FromHandle(form.hWnd())->findChild<QTableWidget*>()->viewport();
    PaintCount probe;
    viewport->installEventFilter(&probe);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    std::vector<double> out;
    for (int i = 0; i < samples + 2; ++i) {
        const int before = probe.count;
        const auto t0 = Clock::now();
        SendMove(client, QPoint(40, 19 * (i % 2) + 10));
        WaitForPaint(probe, before);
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
    std::vector<double> add, show, repaint;
};

void CaptionCost(const QString& caption, CaptionCosts& costs)
{
    PicPopup m;
    m.AddItem(QStringLiteral("New"));
    auto t0 = Clock::now();
    m.AddItem(caption);
    costs.add.push_back(Ms(t0, Clock::now()));
    // Shown, the row is clipped to the window, whose width is limited to the screen.
    forms::LoadedControls(m);
    QWidget* client = ClientOf(m);
    PaintCount probe;
    client->installEventFilter(&probe);
    t0 = Clock::now();
    m.ShowMenu(0, 0);
    WaitForPaint(probe, 0);
    costs.show.push_back(Ms(t0, Clock::now()));
    const int before = probe.count;
    t0 = Clock::now();
    client->update();
    WaitForPaint(probe, before);
    costs.repaint.push_back(Ms(t0, Clock::now()));
    client->removeEventFilter(&probe);
    m.DestroyMenu();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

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
