#pragma once

#include "PressToPixels.h"

#include <map>
#include <string>
#include <vector>

namespace bench {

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
inline const MeasureInfo kMeasures[] = {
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
    {bench::kPressColdWorstMeasure, "press"},
    {bench::kPressWarmMeasure, "press"},
    {bench::kPressFirstMeasure, "press"},
    {bench::kStartShownMeasure, "press"},
    {bench::kStartMenuMeasure, "press"},
    {bench::kStartHeapMeasure, "press"},
};

struct Stat {
    double median = 0, min = 0, max = 0;
    size_t count = 0;
};

Stat Summarize(std::vector<double> v);
// The median of one cell; *ok says whether the cell has samples.
double Median(const Results& res, const std::string& measure, int n, const std::string& impl, bool* ok);

}  // namespace bench
