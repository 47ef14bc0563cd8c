#pragma once
// The program: its command line, then the whole dialogue, from the phrase prompt to the last
// line end.

#include <span>

#include "console/console.h"
#include "dialogue/glyphs.h"
#include "dialogue/heap.h"
#include "dialogue/options.h"

namespace sigillo {

// Reads the arguments after the program's name and runs what they ask for: the dialogue, or
// the help or the version on standard output. Returns the exit status, which is 2 for a usage
// error, and 1 for a folder for --svg that cannot be written into; either is told on standard
// error, with nothing written on standard output and nothing asked. It is 1 too when a file
// could not be written during the dialogue, which goes on all the same.
int run_program(Console& con, Heap& heap, std::span<const char* const> args);

// Runs the dialogue once and returns the exit status: 0, or 1 when `heap` refused one of the
// two arrays of the anagram series. The clock is read once, when the series begins, unless the
// options give the seed; where standard error is a terminal, the clock's seed is told there
// last, once an anagram was shown. `glyphs`, when given, is told of each glyph shown and of the
// end, and may make the status 1.
int run_dialogue(Console& con, Heap& heap, const Options& options = {}, Glyphs* glyphs = nullptr);

}  // namespace sigillo
