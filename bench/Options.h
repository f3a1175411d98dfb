#pragma once

#include "PressToPixels.h"

#include <set>
#include <string>
#include <vector>

namespace bench {

// What to measure, from the command line.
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

extern const char* const kUsage;

inline bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Exits with the usage on --help (status 0) and on an unknown argument (status 2).
Options ParseOptions(int argc, char** argv);

}  // namespace bench
