/*
 * Turns the command line into an Options value in two passes. The loop first stores each argument
 * as given and gathers the --only tokens into three sets: implementations, measures and row
 * counts. After the loop, --smoke overrides what was stored, and then the sets narrow both the
 * in-process settings and the nested press plan. A bad argument or token prints the usage to
 * stderr and exits with status 2, so a caller gets only a fully parsed result.
 */
#include "Options.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace picpopup;

namespace bench {

const char* const kUsage =
    "usage: picpopup-bench [--smoke] [--reps=K] [--reps-large=K] [--startup-runs=K] [--no-startup]\n"
    "                      [--sizes=6,100,...] [--only=TOKEN,...] [--platform offscreen|xcb] [--verbose]\n"
    "  --smoke      N = 6 and 100, one repetition, no start-up; checks that both menus paint\n"
    "  --only=...   any of: picpopup qmenu | build show hover memory startup stress | row counts\n"
    "               (tokens of one kind restrict that kind; the others stay complete)\n"
    "  --platform   offscreen (default) or xcb (needs DISPLAY)\n"
    "Profile one phase of the recorded repetitions, e.g. the hover of PicPopup at N=32767:\n"
    "  valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*Profiled<*HoverSpread*' \\\n"
    "    --callgrind-out-file=hover.cg picpopup-bench --only=picpopup,hover,32767 --reps=1\n"
    "  phases: Build ColdShow WarmShow HoverSpread HoverNext HoverSameRow (the unrecorded warm-up\n"
    "  round and the calibration run outside them)\n";

namespace {

std::vector<int> ParseInts(const std::string& s)
{
    std::vector<int> out;
    size_t pos = 0;
    // The bound includes s.size() because a trailing comma leaves pos there, where substr still
    // gives an empty token. Empty tokens are skipped: "6,,100," yields 6 and 100.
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

}  // namespace

Options ParseOptions(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--smoke") {
            o.smoke = true;
        } else if (StartsWith(a, "--reps=")) {
            // Sets both counts, so --reps-large has to come after --reps to differ from it:
            // "--reps=5 --reps-large=2" gives 5 and 2, the reverse order gives 5 and 5. The offset
            // 7 is the length of the prefix, and zero or text without a number becomes 1.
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
            // Takes the next argument as the value and steps over it. As the last argument,
            // --platform has no value and does not match this branch.
            o.platform = argv[++i];
        } else if (StartsWith(a, "--only=")) {
            std::string rest = a.substr(7);
            size_t pos = 0;
            while (pos <= rest.size()) {
                const size_t comma = rest.find(',', pos);
                const std::string tok = rest.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
                // The token's form decides its set. Row counts must be digits throughout, so "-5"
                // or "6x" ends in the error below.
                if (tok == "picpopup" || tok == "qmenu")
                    o.onlyImpl.insert(tok);
                else if (tok == "build" || tok == "show" || tok == "hover" || tok == "memory" || tok == "startup" ||
                         tok == "press" || tok == "stress")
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
    // Applied after the loop, so it wins over --sizes and --reps wherever they stand on the line.
    // The --only filters still act on its result.
    if (o.smoke) {
        o.sizes = {6, 100};
        o.reps = o.repsLarge = 1;
        o.startup = false;
        bench::MakeSmokePlan(o.press);
    }
    o.press.verbose = o.verbose;
    o.press.warmup = o.warmup;
    // Without an implementation token both menus stay as they were; with one, a menu not named is
    // switched off.
    if (!o.onlyImpl.empty()) {
        o.press.pic = o.onlyImpl.count("picpopup") > 0;
        o.press.qmenu = o.onlyImpl.count("qmenu") > 0;
    }
    if (!o.onlyMeasure.empty() && !o.onlyMeasure.count("press"))
        o.press.enabled = false;
    // Here row counts only filter: one that the press plan does not hold is dropped, unlike for
    // o.sizes below.
    if (!o.onlyN.empty()) {
        std::vector<int> kept;
        for (int n : o.press.sizes)
            if (o.onlyN.count(n))
                kept.push_back(n);
        o.press.sizes = kept;
    }
    // Row counts asked for are kept even if --sizes lacks them. With --sizes=6,100 and
    // --only=100,500, the first loop keeps 100 and the second adds 500. With no sizes given, the
    // first loop runs over the row counts themselves.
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
    const auto notInProcess = [](const std::string& m) { return m == "startup" || m == "press" || m == "stress"; };
    // The emptiness test is needed because all_of is true for an empty set, which would clear the
    // sizes when no measure was named. "press,stress" clears them, "press,hover" does not. It must
    // follow the row-count step, which would fill the sizes again.
    if (!o.onlyMeasure.empty() && std::all_of(o.onlyMeasure.begin(), o.onlyMeasure.end(), notInProcess))
        o.sizes.clear();
    return o;
}

}  // namespace bench
