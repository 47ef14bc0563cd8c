#pragma once
// The whole dialogue, from the phrase prompt to the last line end.

#include <memory_resource>

#include "console/console.h"

namespace sigillo {

// Runs the dialogue once and returns the exit status: 0, or 1 when `heap` refused one of the
// two arrays of the anagram series. The clock is read once, when the series begins.
int run_dialogue(Console& con, std::pmr::memory_resource& heap);

}  // namespace sigillo
