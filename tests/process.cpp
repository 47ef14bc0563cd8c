/*
 * Launching forks a child, wires its standard streams to pipes or to the state a test asks for,
 * and replaces it with the program. The parent then runs one poll loop that feeds the input and
 * gathers both outputs until they close, and reaps the child for its status or signal. The
 * functions after it read environment variables to shape expected text to the build under test.
 */
#include "tests/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "console/charset.h"
#include "tests/transcript.h"

namespace sigillo::testing {

namespace {

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(what);
}

[[noreturn]] void exec_child(const std::string& program, const Launch& how, int in_fd, int out_fd,
                             int err_fd) {
    // An ignored signal stays ignored across exec, and launch ignores SIGPIPE before it forks, so
    // the default has to be restored here explicitly.
    signal(SIGPIPE, how.sigpipe_ignored ? SIG_IGN : SIG_DFL);
    if (how.input) {
        dup2(in_fd, STDIN_FILENO);
    } else {
        close(STDIN_FILENO);
    }
    switch (how.out) {
        case Stdout::pipe:
            dup2(out_fd, STDOUT_FILENO);
            break;
        case Stdout::closed:
            close(STDOUT_FILENO);
            break;
        case Stdout::full:
            dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
            break;
    }
    dup2(err_fd, STDERR_FILENO);
    // The child's inherited copies of the pipe ends go too: holding the write end of its own
    // input, it would wait for an end of input that can't come.
    closefrom(3);
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& arg : how.args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached when exec fails; _exit skips the exit handlers and stdio buffers copied from the
    // test process.
    _exit(127);
}

// Reads what is ready on fd into text, and closes fd at its end or once text holds `most`.
void collect(int& fd, short revents, std::string& text, std::size_t most) {
    // A hangup also sets revents, so the read below returns 0 and closes fd. One read may take 64
    // KiB, so text can end up longer than `most`.
    if (fd < 0 || revents == 0) return;
    std::array<char, 1 << 16> buf;
    const ssize_t n = read(fd, buf.data(), buf.size());
    if (n > 0) text.append(buf.data(), static_cast<std::size_t>(n));
    if (n <= 0 || text.size() >= most) {
        close(fd);
        fd = -1;
    }
}

// The peak resident memory of a running process since it last called exec, in bytes.
std::size_t peak_rss(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // For "VmHWM:  2048 kB", stoul skips the blanks, stops after 2048, and the result is
        // 2097152.
        if (line.starts_with("VmHWM:")) return std::stoul(line.substr(6)) * 1024;  // in kB
    }
    throw std::runtime_error("no VmHWM in /proc/<pid>/status");
}

}  // namespace

Outcome launch(const std::string& program, const Launch& how) {
    // A child that stops reading must not kill the test with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    std::array<int, 2> in{}, out{}, err{};
    check(pipe(in.data()) == 0 && pipe(out.data()) == 0 && pipe(err.data()) == 0, "pipe");
    const pid_t pid = fork();
    check(pid >= 0, "fork");
    if (pid == 0) exec_child(program, how, in[0], out[1], err[1]);
    // While the parent held a write end of the outputs, their reads would not reach an end.
    close(in[0]);
    close(out[1]);
    close(err[1]);

    Outcome outcome;
    const std::string_view input = how.input ? std::string_view(*how.input) : std::string_view();
    std::size_t written = 0;
    int in_fd = in[1];
    int out_fd = out[0];
    int err_fd = err[0];
    const auto end_input = [&in_fd] {
        close(in_fd);
        in_fd = -1;
    };
    if (!how.input) end_input();
    while (out_fd >= 0 || err_fd >= 0) {
        // An empty input gets here on the first round. If the outputs close before measure_at
        // appears, peak_rss stays 0.
        if (in_fd >= 0 && written == input.size()) {
            if (how.measure_at.empty()) {
                end_input();
            } else if (outcome.out.ends_with(how.measure_at)) {
                outcome.peak_rss = peak_rss(pid);
                end_input();
            }
        }
        const bool feeding = in_fd >= 0 && written < input.size();
        // poll skips negative descriptors, so finished streams drop out. Input with nothing left
        // to write is left out too, since its writable pipe would wake the loop continually.
        std::array<pollfd, 3> fds = {pollfd{out_fd, POLLIN, 0}, pollfd{err_fd, POLLIN, 0},
                                     pollfd{feeding ? in_fd : -1, POLLOUT, 0}};
        check(poll(fds.data(), fds.size(), -1) > 0 || errno == EINTR, "poll");
        if (feeding && fds[2].revents) {
            const ssize_t n = write(in_fd, input.data() + written,
                                    std::min<std::size_t>(input.size() - written, 1 << 16));
            if (n > 0) written += static_cast<std::size_t>(n);
            if (n < 0) end_input();
        }
        collect(out_fd, fds[0].revents, outcome.out, how.read_at_most);
        collect(err_fd, fds[1].revents, outcome.err, std::numeric_limits<std::size_t>::max());
    }
    // Closed before waiting, so that a child still reading meets end of input.
    if (in_fd >= 0) close(in_fd);
    int wstatus = 0;
    check(waitpid(pid, &wstatus, 0) == pid, "waitpid");
    if (WIFEXITED(wstatus)) outcome.status = WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus)) outcome.signal = WTERMSIG(wstatus);
    return outcome;
}

const std::string& program_under_test() {
    // Set on the first call, so other files' globals may bind to it whatever their initialization
    // order.
    static const std::string program = [] {
        const char* other = std::getenv("SIGILLO_PROGRAM");
        return std::string(other ? other : SIGILLO_PROGRAM);
    }();
    return program;
}

bool windows_under_test() {
    const char* line_end = std::getenv("SIGILLO_LINE_END");
    return line_end && std::string_view(line_end) == "crlf";
}

std::string with_line_ends(std::string_view lf) {
    return windows_under_test() ? with_crlf(lf) : std::string(lf);
}

std::string as_shown(std::string_view text) {
    const char* code_page = std::getenv("SIGILLO_CODE_PAGE");
    const Charset charset = code_page
                                ? charset_of_code_page(static_cast<unsigned>(std::atoi(code_page)))
                                : Charset::utf8;
    return with_line_ends(in_charset(text, charset));
}

}  // namespace sigillo::testing
