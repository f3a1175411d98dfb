#pragma once

// Printing: the table of every measure (median [min–max] ×repetitions per cell), the machine it
// ran on, and the targets met or missed.
#include "Options.h"
#include "Results.h"

#include <string>

namespace bench {

std::string CpuModel();
// The 1, 5 and 15 minute load averages: other work on the machine moves the figures.
std::string LoadAverage();

// The Markdown table of the measures opt asks for.
void PrintTable(const Results& res, const Options& opt);
void PrintTargets(const Results& res);

}  // namespace bench
