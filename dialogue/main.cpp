// sigillo: asks for the phrase of a sigil, or takes it from the command line, prints its
// simplified form and, on request, its random anagrams.

#include <span>

#include "console/system.h"
#include "dialogue/dialogue.h"
#include "dialogue/texts.h"

int main(int argc, char** argv) {
    // A program may be started with no arguments at all, not even its name.
    const std::span<const char* const> args =
        argc > 0 ? std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1))
                 : std::span<const char* const>();
    return sigillo::run_on_system_console(
        [args](sigillo::Console& con) {
            return sigillo::run_program(con, sigillo::system_heap(), args);
        },
        sigillo::texts::output_failed, sigillo::texts::input_failed);
}
