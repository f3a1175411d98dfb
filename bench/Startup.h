#pragma once

// Start-up: the demo built from its sources against a bare Qt window of the same layout, each
// timed from its spawn to the end of its first paint.
#include "Options.h"
#include "Results.h"

namespace bench {

// Runs both programs opt.startupRuns times, alternating which goes first, into res.
void RunStartup(const Options& opt, Results& res);

}  // namespace bench
