#include "console/stream_console.h"

#include <algorithm>
#include <utility>

namespace sigillo {

void StreamConsole::write(std::string_view text) {
    if (text.size() > out_.size() - out_len_) {
        flush();
        if (text.size() >= out_.size()) return send(text);
    }
    // Not memcpy: an empty view may have no data at all, which memcpy must not be given.
    out_len_ += text.copy(out_.data() + out_len_, text.size());
}

void StreamConsole::flush() {
    if (out_len_ == 0) return;
    // Emptied first, so that a failed write is not tried again by a later flush.
    const std::size_t len = std::exchange(out_len_, 0);
    send({out_.data(), len});
}

void StreamConsole::send(std::string_view bytes) {
    if (!bytes.empty()) line_open_ = bytes.back() != '\n';
    drain(bytes);
}

void StreamConsole::complain(std::string_view message) {
    if (errors_at_terminal()) {
        flush();
        if (line_open_) drain_errors("\n");
    }
    drain_errors(message);
}

#if __cpp_exceptions
int StreamConsole::run(const std::function<int(Console&)>& program, std::string_view output_failed,
                       std::string_view input_failed) {
    try {
        bool unread = false;
        int status = 1;
        try {
            status = program(*this);
        } catch (const InputError&) {
            unread = true;
        }
        flush();
        if (unread) complain(input_failed);
        return status;
    } catch (const OutputError& error) {
        if (!error.quiet) complain(output_failed);
        return 1;
    }
}
#endif

std::optional<unsigned char> StreamConsole::peek(std::size_t most) {
    if (in_pos_ == in_end_) {
        if (at_end_) return std::nullopt;
        flush();
        in_pos_ = 0;
        in_end_ = fill({in_.data(), std::min(most, in_.size())});
        if (in_end_ == 0) {
            at_end_ = true;
            return std::nullopt;
        }
    }
    return static_cast<unsigned char>(in_[in_pos_]);
}

std::size_t StreamConsole::read_line(std::string_view prompt, std::span<char> line) {
    write(prompt);
    std::size_t kept = 0;
    bool open = true;  // false from a NUL on: the rest of the line is dropped
    // Whole runs of the buffer are scanned at a time, so even a very long line is cheap.
    while (peek()) {
        const std::string_view avail{in_.data() + in_pos_, in_end_ - in_pos_};
        const std::size_t eol = avail.find('\n');
        const std::string_view part = avail.substr(0, eol);
        if (open) {
            std::string_view piece = part.substr(0, line.size() - kept);
            if (const std::size_t nul = piece.find('\0'); nul != piece.npos) {
                piece = piece.substr(0, nul);
                open = false;
            }
            kept += piece.copy(line.data() + kept, piece.size());
        }
        in_pos_ += part.size();
        if (eol != avail.npos) {
            take();
            break;
        }
    }
    return kept;
}

std::optional<unsigned char> StreamConsole::ask_key(std::string_view question) {
    write(question);
    const auto key = peek();
    if (!key) return std::nullopt;
    take();
    if (*key >= 0x80 && charset() == Charset::utf8) {
        const std::span<const unsigned char> letter = take_letter(*key);
        write({reinterpret_cast<const char*>(letter.data()), letter.size()});
        return key;
    }
    // The echo is put in place: a write of one byte would cost a copy's call (bench/README.md,
    // "The series").
    if (out_len_ == out_.size()) flush();
    out_[out_len_++] = static_cast<char>(*key);
    return key;
}

std::span<const unsigned char> StreamConsole::take_letter(unsigned char lead) {
    letter_[0] = lead;
    std::size_t size = 1;
    while (size < utf8_length(lead)) {
        const auto next = peek();
        if (!next || !utf8_continues(lead, size, *next)) return {letter_.data(), 1};
        take();
        letter_[size++] = *next;
    }
    return {letter_.data(), size};
}

}  // namespace sigillo
