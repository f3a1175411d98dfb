/*
 * Turns the collected samples into text on stdout: a Markdown table, then a list of targets judged
 * on the medians. All table cells are built as strings first, because no row can be padded until
 * the widest cell of each column is known. Both printers look measures up by their exact text, so
 * a label here has to match the one its samples were stored under. The machine's details come from
 * /proc.
 */
#include "Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

using namespace picpopup;

namespace bench {

namespace {

// The precision follows the size before rounding, so 9.996 takes the two-decimal branch and prints
// as 10.00, while 12.34 prints as 12.3 and 0.5 as 0.500.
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

// A null pointer and an empty vector both give the dash; samples 1, 2 and 4 give "2.00 [1.00–4.00]
// ×3".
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
    // UTF-8 continuation bytes have 10 as their top two bits and are not counted: µs is three
    // bytes but counts as 2.
    for (unsigned char c : s)
        cps += (c & 0xC0) != 0x80;
    // The unsigned subtraction would wrap for text longer than the width, so such text is returned
    // unpadded.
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

}  // namespace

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


std::string LoadAverage()
{
    std::ifstream f("/proc/loadavg");
    std::string a, b, c;
    f >> a >> b >> c;
    return a.empty() ? std::string("unknown") : a + " " + b + " " + c;
}

void PrintTable(const Results& res, const Options& opt)
{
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
        // Medians of 2 and 4 give 0.500, so below 1 PicPopup has the lower figure. The dash stays
        // if either side has no samples or QMenu's median is 0, which cannot be divided by.
        std::string ratio = "—";
        if (pv && qv && !pv->empty() && !qv->empty() && Summarize(*qv).median != 0)
            ratio = Fmt(Summarize(*pv).median / Summarize(*qv).median);
        rows.push_back({measure, n == 0 ? "—" : std::to_string(n), Cell(pv), Cell(qv), ratio});
    }
};
for (const MeasureInfo& m : kMeasures)
    addRows(m.name, m.group);
// These two are not in kMeasures, so they get their rows here.
addRows("hover within the row: paints per 25 moves", "hover");
addRows("start-up, ms (exec → first paint)", "startup");

std::vector<size_t> widths(header.size(), 0);
// The headers are ASCII, so their byte length is also their count of code points; the cells below
// can hold × and dashes.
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
}

void PrintTargets(const Results& res)
{
    std::puts("");
    std::puts("Targets (on the medians above):");
    // Returns false and leaves *r alone if either cell is empty or QMenu's median is 0; the
    // callers then print no line instead of a missed target.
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
    // The test uses the unrounded ratio: 0.5004 prints as 0.500× and still counts as missed.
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
    // Compares PicPopup with itself, so it needs no QMenu samples: 2 µs at N=6 allows up to 3 µs
    // at N=32767.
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
    // The QMenu cell of this measure holds the bare program's times, which RunStartup stores under
    // N=0.
    if (ratio("start-up, ms (exec → first paint)", 0, &r))
        line(r <= 1.2, "start-up ≤ 1.2× the bare Qt program: " + Fmt(r) + "×");
    bench::PrintPressTargets([&](const std::string& m, int n, const std::string& impl, double* v) {
        bool ok = false;
        *v = Median(res, m, n, impl, &ok);
        return ok;
    });
}

}  // namespace bench
