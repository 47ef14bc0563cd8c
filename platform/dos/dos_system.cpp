// The console of DOS in real mode: standard input and output by their handles, in text mode,
// DOS's own line input and key read at the console, and its clock of local date and time.

#include <algorithm>
#include <array>

#include "console/key.h"
#include "console/stream_console.h"
#include "console/system.h"
#include "platform/dos/calendar.h"
#include "platform/dos/dos_calls.h"

namespace sigillo {

namespace {

// Writes `text` on `handle` with each "\n" as CR LF. Whether all of it went out.
bool write_text(std::uint16_t handle, std::string_view text) {
    // Gathered here first, so that a text of many lines still takes few calls.
    std::array<char, 512> out;
    std::size_t len = 0;
    const auto drain_out = [&] {
        const auto written = dos::write(handle, out.data(), static_cast<std::uint16_t>(len));
        const bool whole = written == len;
        len = 0;
        return whole;
    };
    for (const char c : text) {
        if (len + 2 > out.size() && !drain_out()) return false;
        if (c == '\n') out[len++] = '\r';
        out[len++] = c;
    }
    return len == 0 || drain_out();
}

// Standard input is the console, not a file or another device.
bool input_is_console() {
    const auto info = dos::device_information(dos::standard_input);
    constexpr std::uint16_t console_input = dos::device_bit | dos::console_input_bit;
    return info && (*info & console_input) == console_input;
}

// The console's buffers, each way, come out of the one segment of 64 KiB.
class DosConsole final : public BufferedStreamConsole<2048> {
public:
    DosConsole(std::string_view output_failed, std::string_view input_failed)
        : output_failed_(output_failed), input_failed_(input_failed) {}

    std::size_t read_line(std::string_view prompt, std::span<char> line) override;
    std::optional<unsigned char> ask_key(std::string_view question) override;
    std::int64_t now() override;
    // Standard error is the console, as DOS cannot redirect it.
    bool errors_at_terminal() const override { return true; }
    LineInput line_input() const override { return LineInput::dos_console; }
    // A DOS without code pages shows the hardware's, which is 437 but in a few countries.
    Charset charset() const override {
        return charset_of_code_page(dos::code_page().value_or(437));
    }

protected:
    // There are no exceptions here: a failed read or write ends the program at once, with the
    // status and the message that it has elsewhere.
    std::size_t fill(std::span<char> buf) override {
        const auto n =
            dos::read(dos::standard_input, buf.data(),
                      static_cast<std::uint16_t>(std::min<std::size_t>(buf.size(), 0xFFFF)));
        if (n) return *n;
        complain(input_failed_);
        dos::exit(1);
    }
    void drain(std::string_view bytes) override {
        if (write_text(dos::standard_output, bytes)) return;
        drain_errors(output_failed_);
        dos::exit(1);
    }
    void drain_errors(std::string_view bytes) override { write_text(dos::standard_error, bytes); }

private:
    std::string_view output_failed_;
    std::string_view input_failed_;
    const bool console_ = input_is_console();
};

std::size_t DosConsole::read_line(std::string_view prompt, std::span<char> line) {
    if (!console_) return StreamConsole::read_line(prompt, line);
    write(prompt);
    flush();
    // DOS's line input holds at most 254 bytes before the closing CR.
    std::array<unsigned char, 2 + 255> typed{};
    typed[0] = static_cast<unsigned char>(std::min<std::size_t>(line.size() + 1, 255));
    dos::read_line(typed.data());
    // DOS echoed the Enter as a CR alone; the line end puts the cursor where a terminal's would.
    write("\n");
    std::string_view text(reinterpret_cast<const char*>(typed.data() + 2), typed[1]);
    text = text.substr(0, text.find('\0'));
    return text.copy(line.data(), line.size());
}

std::optional<unsigned char> DosConsole::ask_key(std::string_view question) {
    if (!console_) return StreamConsole::ask_key(question);
    return ask_code_page_key(question, [] {
        const unsigned char key = dos::key();
        // An extended key answers with its 0; its scan code is taken too, so that it cannot
        // answer the next question.
        if (key == 0) dos::key();
        return std::optional<unsigned char>(key);
    });
}

std::int64_t DosConsole::now() {
    // Read again when the date turns between the two calls, so that date and time agree.
    dos::Date date = dos::date();
    dos::Time time = dos::time();
    while (dos::date() != date) {
        date = dos::date();
        time = dos::time();
    }
    return seconds_since_1970(date.year, date.month, date.day, time.hour, time.minute, time.second);
}

}  // namespace

int run_on_system_console(const std::function<int(Console&)>& program,
                          std::string_view output_failed, std::string_view input_failed) {
    DosConsole con(output_failed, input_failed);
    const int status = program(con);
    con.flush();
    return status;
}

}  // namespace sigillo
