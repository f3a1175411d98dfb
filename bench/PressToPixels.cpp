// The options and targets of the press-to-pixels rows, built with or without the X libraries.
#include "PressToPixels.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace picpopup;

namespace bench {

// The texts from here to kStartBaselineMeasure double as keys: each sample carries one in its
// measure field, and the code below selects samples and medians by comparing that text. Two rows
// with the same text would be mixed together.
const char* const kPressColdMeasure = "press to pixels cold, ms";
const char* const kPressWarmMeasure = "press to pixels warm, ms";
const char* const kPressFirstMeasure = "press to pixels, first menu of a process, ms";
const char* const kPressColdWorstMeasure = "press to pixels cold, slowest sample, ms";
const char* const kStartShownMeasure = "process start to its window's first paint, ms";
const char* const kStartMenuMeasure = "process start to the first menu's pixels, ms";
const char* const kStartHeapMeasure = "heap at the first menu's first paint, KiB";
const char* const kStartBaselineMeasure = "process start to the first paint of the same window with no menu, ms";
const char* const kPressUsage =
    "  press to pixels (xcb only; --only=press selects them):\n"
    "  --press-sizes=6,1000,32767  --press-reps=K (cold shows per size; N=32767: --press-reps-large=K)\n"
    "  --press-warm=K (warm shows after each cold one)  --press-first-runs=K (fresh processes per menu\n"
    "  and size for the first menu of a process)  --press-start-runs=K (programs started per menu for\n"
    "  process start to the first menu's pixels; 0: none)  --no-press\n";

namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Splits at commas and skips empty pieces, so "6,,1000," gives {6, 1000}. A piece that is not a
// number becomes 0, which RunPressToPixels refuses as a row count. An empty string gives an empty
// list, and with that no in-process or first-menu rows are run.
std::vector<int> Ints(const std::string& s)
{
    std::vector<int> out;
    size_t pos = 0;
    while (pos < s.size()) {
        size_t comma = s.find(',', pos);
        if (comma == std::string::npos)
            comma = s.size();
        if (comma > pos)
            out.push_back(std::atoi(s.substr(pos, comma - pos).c_str()));
        pos = comma + 1;
    }
    return out;
}

// Text that is not a number reads as 0 and, like a negative number, is raised to 1, so these
// counts can't switch a row off. The first-run and start-run counts are clamped at 0 instead,
// because 0 is how they are turned off.
int Positive(const std::string& s) { return std::max(1, std::atoi(s.c_str())); }

}  // namespace

// Each substr or pointer offset is the length of the prefix just matched and must change with it.
// Later arguments overwrite earlier ones, and --press-reps= sets both repetition counts:
// "--press-reps=3 --press-reps-large=2" gives 3 and 2, while the reverse order gives 3 and 3.
bool ParsePressArgument(const std::string& arg, PressPlan& plan)
{
    if (arg == "--no-press")
        plan.enabled = false;
    else if (StartsWith(arg, "--press-sizes="))
        plan.sizes = Ints(arg.substr(14));
    else if (StartsWith(arg, "--press-reps-large="))
        plan.repsLarge = Positive(arg.substr(19));
    else if (StartsWith(arg, "--press-reps="))
        plan.reps = plan.repsLarge = Positive(arg.substr(13));
    else if (StartsWith(arg, "--press-warm="))
        plan.warm = Positive(arg.substr(13));
    else if (StartsWith(arg, "--press-first-runs="))
        plan.firstRuns = std::max(0, std::atoi(arg.c_str() + 19));
    else if (StartsWith(arg, "--press-start-runs="))
        plan.startRuns = std::max(0, std::atoi(arg.c_str() + 19));
    else if (StartsWith(arg, "--press-child=")) {
        // internal: --press-child=picpopup,6
        const std::string v = arg.substr(14);
        // "qmenu,1000" has its comma at 5, so the name is "qmenu" and the number is read from
        // index 6. Without a comma, substr takes the whole text as the name and the size falls
        // back to 6.
        const size_t comma = v.find(',');
        plan.childImpl = v.substr(0, comma);
        plan.childN = comma == std::string::npos ? 6 : std::atoi(v.c_str() + comma + 1);
    }
    else
        return false;
    return true;
}

// Keeps one running maximum per pair of size and menu, in the order the pairs first appear. Cold
// samples of 8.1, 12.4 and 9.0 ms for one pair become a single sample of 12.4 ms.
std::vector<PressSample> WorstColdSamples(const std::vector<PressSample>& samples)
{
    std::vector<PressSample> worst;
    for (const PressSample& p : samples) {
        if (p.measure != kPressColdMeasure)
            continue;
        auto it = std::find_if(worst.begin(), worst.end(),
                               [&](const PressSample& w) { return w.n == p.n && w.impl == p.impl; });
        if (it == worst.end())
            worst.push_back({kPressColdWorstMeasure, p.n, p.impl, p.ms});
        else
            it->ms = std::max(it->ms, p.ms);
    }
    return worst;
}

// Overwrites the sizes and counts, whatever they held, and leaves the switches such as enabled and
// warmup as they are. With 32767 not among the sizes, the run yields no samples for the 60 Hz
// frame targets.
void MakeSmokePlan(PressPlan& plan)
{
    plan.sizes = {6, 1000};
    plan.reps = plan.repsLarge = 1;
    plan.warm = 1;
    plan.firstRuns = 1;
    plan.startRuns = 1;
}

// Each line is printed only if `median` finds every value it needs, so a run with one menu or with
// fewer sizes drops lines rather than reporting them as missed.
void PrintPressTargets(const MedianOf& median)
{
    auto line = [](bool met, const std::string& text) {
        std::printf("- %s %s\n", met ? "met   " : "MISSED", text.c_str());
    };
    // Rounding is for display only; the verdicts compare the unrounded values. A ratio of 0.502
    // against a limit of 0.5 is printed as 0.50 and still counts as missed.
    auto fmt = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, v < 10 ? "%.2f" : "%.1f", v);
        return std::string(buf);
    };
    // The limit is the largest allowed quotient of PicPopup's median over QMenu's. With 4 ms
    // against 10 ms the quotient is 0.40, which meets a limit of 0.5.
    struct Ratio {
        const char* measure;
        int n;
        double limit;
    };
    // The first menu of a process is a cold show as well, one that also pays for the process's
    // first use of the style and the fonts.
    for (const Ratio& r : {Ratio{kPressWarmMeasure, 6, 0.8}, Ratio{kPressColdMeasure, 6, 0.5},
                           Ratio{kPressFirstMeasure, 6, 0.5}, Ratio{kPressWarmMeasure, 1000, 0.5},
                           Ratio{kPressColdMeasure, 1000, 0.5}, Ratio{kPressFirstMeasure, 1000, 0.5}}) {
        double p = 0, q = 0;
        if (median(r.measure, r.n, "PicPopup", &p) && median(r.measure, r.n, "QMenu", &q) && q > 0)
            line(p / q <= r.limit, std::string(r.measure) + " at N=" + std::to_string(r.n) + " ≤ " + fmt(r.limit) +
                                       "× QMenu: " + fmt(p / q) + "×");
    }
    // A program with a PicPopup shows its window no later than the same program with a QMenu, and
    // its first menu comes sooner.
    for (const Ratio& r : {Ratio{kStartShownMeasure, 6, 1.0}, Ratio{kStartMenuMeasure, 6, 0.9}}) {
        double p = 0, q = 0;
        if (median(r.measure, r.n, "PicPopup", &p) && median(r.measure, r.n, "QMenu", &q) && q > 0)
            line(p / q <= r.limit, std::string(r.measure) + " at N=" + std::to_string(r.n) + " ≤ " + fmt(r.limit) +
                                       "× QMenu: " + fmt(p / q) + "×");
    }
    // Against the same program with no menu: what each menu adds to the way to the window's first
    // paint, and how long after that paint its first menu comes.
    double base = 0, shownP = 0, menuP = 0, shownQ = 0, menuQ = 0;
    // All five medians must exist, since the sentence compares both programs with the baseline. It
    // gives no verdict. With a baseline of 100 ms, a window painted at 110 ms and a menu at 130
    // ms, it reports 1.10× and 20.0 ms.
    if (median(kStartBaselineMeasure, 6, "none", &base) && median(kStartShownMeasure, 6, "PicPopup", &shownP) &&
        median(kStartMenuMeasure, 6, "PicPopup", &menuP) && median(kStartShownMeasure, 6, "QMenu", &shownQ) &&
        median(kStartMenuMeasure, 6, "QMenu", &menuQ) && base > 0)
        std::printf("- baseline the same program with no menu paints its window at %s ms; the PicPopup program "
                    "at %s× that and its menu %s ms after its paint, the QMenu program at %s× and its menu %s ms "
                    "after\n",
                    fmt(base).c_str(), fmt(shownP / base).c_str(), fmt(menuP - shownP).c_str(),
                    fmt(shownQ / base).c_str(), fmt(menuQ - shownQ).c_str());
    // These limits are absolute, so QMenu's medians are not needed here: one frame at 60 Hz lasts
    // 1000 / 60, about 16.7 ms.
    for (const char* m : {kPressFirstMeasure, kPressColdMeasure, kPressWarmMeasure}) {
        double p = 0;
        if (median(m, 32767, "PicPopup", &p))
            line(p <= 16.7, std::string("PicPopup ") + m + " at N=32767 within one 60 Hz frame (16.7 ms): " + fmt(p) +
                                " ms");
    }
    // Not only the median: every cold show of the largest menu within the frame.
    double worst = 0;
    // WorstColdSamples yields one sample per menu and size, so the median of this measure is the
    // slowest show itself.
    if (median(kPressColdWorstMeasure, 32767, "PicPopup", &worst))
        line(worst <= 16.7, std::string("PicPopup press to pixels cold at N=32767, every sample within 16.7 ms: the "
                                        "slowest ") + fmt(worst) + " ms");
}

}  // namespace bench
