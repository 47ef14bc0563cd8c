#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>

#include "console/key.h"
#include "console/system.h"
#include "console/terminal.h"

namespace sigillo {

namespace {

// How long the rest of a key's bytes may take to arrive. A terminal sends a key's bytes
// together; this only covers a slow link, and a lone Escape costs no more than this.
constexpr int key_rest_ms = 50;

// Waits until fd is ready for `events`, or `ms` pass (-1: no limit). Whether it is ready.
bool wait_for(int fd, short events, int ms) {
    pollfd p = {fd, events, 0};
    return poll(&p, 1, ms) > 0;
}

class PosixConsole final : public StreamConsole {
public:
    std::optional<unsigned char> ask_key(std::string_view question) override;
    std::int64_t now() override { return static_cast<std::int64_t>(std::time(nullptr)); }

protected:
    std::size_t fill(std::span<char> buf) override;
    void drain(std::string_view bytes) override;

private:
    const bool tty_ = isatty(STDIN_FILENO) == 1;
    std::string_view asking_;  // the question waiting for a key, asked again after a stop
};

std::size_t PosixConsole::fill(std::span<char> buf) {
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buf.data(), buf.size());
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno == EINTR) {
            if (KeyMode::take_resumed()) drain(asking_);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            wait_for(STDIN_FILENO, POLLIN, -1);
        } else {
            // EIO from a terminal that went away, EBADF from a closed standard input.
            return 0;
        }
    }
}

void PosixConsole::drain(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            wait_for(STDOUT_FILENO, POLLOUT, -1);
        } else {
            throw OutputError{n < 0 && errno == EPIPE};
        }
    }
}

std::optional<unsigned char> PosixConsole::ask_key(std::string_view question) {
    if (!tty_) return StreamConsole::ask_key(question);
    write(question);
    std::array<unsigned char, key_max> key;
    std::size_t len = 0;
    {
        const KeyMode mode;
        asking_ = question;
        // One byte at a time, so that no byte past this key is taken from the terminal: it
        // stays there for the next question, or for the shell.
        if (const auto first = peek(1)) {
            take();
            key[len++] = *first;
        }
        while (len > 0 && (has_buffered() || wait_for(STDIN_FILENO, POLLIN, key_rest_ms))) {
            const auto next = peek(1);
            if (!next || !key_takes({key.data(), len}, *next)) break;
            take();
            key[len++] = *next;
        }
        asking_ = {};
    }
    if (len == 0) return std::nullopt;
    write(key_echo({key.data(), len}));
    return key[0];
}

void to_stderr(std::string_view message) {
    // Nothing more can be done if standard error fails too.
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, message.data(), message.size());
}

}  // namespace

int run_on_system_console(int (*dialogue)(Console&)) {
    PosixConsole con;
    return con.run(dialogue, to_stderr);
}

}  // namespace sigillo
