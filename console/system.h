#pragma once
// The console of this process: its standard input and output, its terminal and its clock. Each
// platform's layer defines it.

#include <functional>
#include <string_view>

#include "console/console.h"

namespace sigillo {

// Runs `program` on the process's own console, writes out what it left queued, and returns
// the exit status: the program's own, or 1 when standard output or standard input failed. A
// failed write is told by `output_failed` on standard error, and a reader that went away is not
// told at all; a failed read ends the program at once, told by `input_failed`.
int run_on_system_console(const std::function<int(Console&)>& program,
                          std::string_view output_failed, std::string_view input_failed);

}  // namespace sigillo
