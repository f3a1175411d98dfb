#pragma once

// The in-process rows: building, showing and hovering one menu at one size, and the memory that
// takes.
#include "Options.h"
#include "Results.h"
#include "Subjects.h"

namespace bench {

// Delivers deferred deletions and lets the event loop run a few passes.
void Settle();

// One repetition of one menu at n rows; recorded into res unless it is a warm-up.
void RunOne(Subject& s, PicSubject* pic, int n, int visibleRows, Results& res, const Options& opt, bool record);

}  // namespace bench
