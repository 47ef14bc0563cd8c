#pragma once
// A console over a byte stream in and a byte stream out, with the buffering and the line rules
// that every platform shares.

#include <array>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "console/console.h"
#include "console/key.h"

namespace sigillo {

// Thrown when standard output can no longer take text. `quiet` when its reader has gone away,
// which is an ordinary way for a pipe to end and deserves no message.
struct OutputError {
    bool quiet;
};

// Thrown when standard input cannot be read, for any reason but its end.
struct InputError {};

// Here a key is the next byte, echoed as it is, but in UTF-8 a valid letter's bytes: they are
// one key, echoed whole, so that valid UTF-8 in is valid UTF-8 out. A terminal overrides
// ask_key, and may read the line itself. Input is
// read in large blocks and output written in large blocks, except that output is flushed before
// every read from the stream, because that read may wait for someone who must first see the
// question.
class StreamConsole : public Console {
public:
    void write(std::string_view text) final;
    std::size_t read_line(std::string_view prompt, std::span<char> line) override;
    std::optional<unsigned char> ask_key(std::string_view question) override;

    // Where standard error is a terminal, everything queued goes out first, and the message
    // begins a line of its own.
    void complain(std::string_view message) final;

    // Writes out everything queued.
    void flush();

    // Runs `program` on this console and writes out what it left queued. Returns the exit
    // status: the program's own, or 1 when output failed, which `output_failed` tells on
    // standard error unless the reader merely went away, or when input failed, which ends the
    // program at once and `input_failed` tells. Defined only in a build with exceptions: a
    // platform built without them ends the program itself where output or input fails.
    int run(const std::function<int(Console&)>& program, std::string_view output_failed,
            std::string_view input_failed);

protected:
    // `in` and `out` are the buffers each way, which must outlive the console.
    StreamConsole(std::span<char> in, std::span<char> out) : in_(in), out_(out) {}

    // Reads at most buf.size() bytes from the stream, waiting if none are at hand; 0 means end
    // of input, after which the stream is never read again. A stream that cannot be read throws
    // InputError.
    virtual std::size_t fill(std::span<char> buf) = 0;
    // Writes all of bytes to the stream, or throws OutputError.
    virtual void drain(std::string_view bytes) = 0;
    // Writes bytes on standard error as they are; nothing more can be done where that fails.
    virtual void drain_errors(std::string_view bytes) = 0;
    // drain, keeping track of whether the last line written out is still open.
    void send(std::string_view bytes);

    // The next input byte, without taking it. `most` bounds what a read from the stream may take,
    // so that a terminal gives up no byte beyond the key it is asked for.
    std::optional<unsigned char> peek(std::size_t most = std::numeric_limits<std::size_t>::max());
    // Takes the byte that peek returned.
    void take() { ++in_pos_; }
    bool has_buffered() const { return in_pos_ < in_end_; }
    // Makes this the end of input, as if the stream had ended: nothing more is read.
    void end_input() { at_end_ = true; }

    // ask_key at a console that reads its keys itself and shows a code page: the question goes
    // out whole, `read_key` gives the key's byte, or nothing at end of input, and the key is
    // echoed as code_page_echo says.
    template <class ReadKey>
    std::optional<unsigned char> ask_code_page_key(std::string_view question, ReadKey read_key) {
        write(question);
        flush();
        const std::optional<unsigned char> key = read_key();
        if (key) write(code_page_echo(*key));
        return key;
    }

private:
    // After `lead`, the rest of the UTF-8 letter that it begins, as far as it comes valid: the
    // letter's bytes, valid until the next call, or `lead` alone where the letter is cut short
    // (what came of it is taken all the same).
    std::span<const unsigned char> take_letter(unsigned char lead);

    std::array<unsigned char, 4> letter_ = {};
    std::span<char> in_;
    std::size_t in_pos_ = 0;
    std::size_t in_end_ = 0;
    bool at_end_ = false;
    std::span<char> out_;
    std::size_t out_len_ = 0;
    bool line_open_ = false;
};

// A StreamConsole with buffers of `size` bytes each way: large blocks, unless the platform has
// little room.
template <std::size_t size = 64 * 1024>
class BufferedStreamConsole : public StreamConsole {
protected:
    // The buffers are made after StreamConsole, which only keeps where they are until it is used.
    BufferedStreamConsole() : StreamConsole(in_buffer_, out_buffer_) {}

private:
    std::array<char, size> in_buffer_;
    std::array<char, size> out_buffer_;
};

}  // namespace sigillo
