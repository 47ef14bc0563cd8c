#pragma once
// Runs the real program as a child process, with its standard streams set up as a test needs.

#include <cstddef>
#include <limits>
#include <optional>
#include <string>

namespace sigillo::testing {

enum class Stdout { pipe, closed, full };

struct Launch {
    std::optional<std::string> input;  // nothing: standard input is closed
    Stdout out = Stdout::pipe;
    // The pipe on standard output is closed after this many bytes, as by a reader that quits.
    std::size_t read_at_most = std::numeric_limits<std::size_t>::max();
};

struct Outcome {
    std::string out;
    std::string err;
    int status = -1;  // the exit status, or -1 when a signal ended the child
    int signal = 0;   // the signal that ended the child, or 0
};

Outcome launch(const std::string& program, const Launch& how);

}  // namespace sigillo::testing
