#pragma once

// Costs that must not grow with what a long session or a hostile caller piles up: one line of
// the demo's event log at 0, 10,000 and 100,000 lines, 100 rows added to a shown menu of 6,
// 1,000 and 10,000 rows, and a menu row with a 1 MiB caption against one with a short caption.
// Prints its own table on stdout.
void RunStressBench(bool smoke);
