#pragma once
// The console of this process: its standard input and output, its terminal and its clock.

#include "console/console.h"

namespace sigillo {

// Runs `dialogue` on the process's own console, writes out what it left queued, and returns
// the exit status: the dialogue's own, or 1 when standard output failed. A failed write is told
// by one line on standard error; a reader that went away is not told at all.
int run_on_system_console(int (*dialogue)(Console&));

}  // namespace sigillo
