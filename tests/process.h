#pragma once
// Runs the real program as a child process, with its standard streams set up as a test needs.

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sigillo::testing {

enum class Stdout { pipe, closed, full };

struct Launch {
    std::optional<std::string> input;    // nothing: standard input is closed
    std::vector<std::string> args = {};  // after the program's name
    Stdout out = Stdout::pipe;
    // The pipe on standard output is closed after this many bytes, as by a reader that quits.
    std::size_t read_at_most = std::numeric_limits<std::size_t>::max();
    // The child starts with SIGPIPE ignored, as under some shells and services.
    bool sigpipe_ignored = false;
    // When set, standard input stays open after `input` until the output ends with this text,
    // which is when the child, having taken all of the input, waits for more. Its peak memory is
    // then taken into Outcome::peak_rss, and its standard input closed.
    std::string measure_at = {};
};

struct Outcome {
    std::string out;
    std::string err;
    int status = -1;  // the exit status, or -1 when a signal ended the child
    int signal = 0;   // the signal that ended the child, or 0
    // The child's peak resident memory in bytes, from its start to Launch::measure_at, or 0.
    // It is that of the program alone: it is not inflated by the memory of the test that forked
    // it, as the child's rusage would be.
    std::size_t peak_rss = 0;
};

Outcome launch(const std::string& program, const Launch& how);

// The program under test: SIGILLO_PROGRAM in the environment names another build to run instead
// of this one's, and SIGILLO_LINE_END=crlf says that it writes each line end as CR LF, as the
// Windows build does.
const std::string& program_under_test();
// Whether the program under test is the Windows build, as SIGILLO_LINE_END=crlf says.
bool windows_under_test();
// The text with the line ends the program under test writes.
std::string with_line_ends(std::string_view lf);
// The program's own text, in UTF-8, as the program under test writes it: with its line ends,
// and in the code page that SIGILLO_CODE_PAGE names, where the program writes in one.
std::string as_shown(std::string_view text);

}  // namespace sigillo::testing
