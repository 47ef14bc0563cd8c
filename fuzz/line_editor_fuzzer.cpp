// The line editor over arbitrary keys on a terminal of arbitrary width, with what it leaves in
// the line and what it sends the terminal checked after every key.
//
// An input is 1 byte of terminal width, then the bytes typed, cut into keys as the terminal
// reader cuts them.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "console/key.h"
#include "console/line_editor.h"

namespace {

// As the phrase's.
constexpr std::size_t capacity = 255;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "line_editor_fuzzer: %s\n", what);
    std::abort();
}

// Whole UTF-8 characters, none of them a control.
void check_line(std::string_view line) {
    if (line.size() > capacity) fail("line longer than its capacity");
    for (std::size_t i = 0; i < line.size();) {
        std::size_t length = 1;
        while (i + length < line.size() &&
               (static_cast<unsigned char>(line[i + length]) & 0xC0) == 0x80) {
            ++length;
        }
        const auto* bytes = reinterpret_cast<const unsigned char*>(line.data() + i);
        if (sigillo::key_echo({bytes, length}) != line.substr(i, length) || line[i] == '\n') {
            fail("line holds a control or a cut character");
        }
        i += length;
    }
}

// Text, and of the rest only the editor's own CR, line end, erase and cursor moves.
void check_screen(std::string_view screen, bool done) {
    for (std::size_t i = 0; i < screen.size(); ++i) {
        const auto c = static_cast<unsigned char>(screen[i]);
        if (c == '\r' || c >= 0x80 || (c >= 0x20 && c != 0x7F)) continue;
        if (c == '\n' && done && i + 1 == screen.size()) continue;
        if (c != 0x1B || screen.substr(i + 1, 1) != "[") fail("control byte on the screen");
        std::size_t j = i + 2;
        while (j < screen.size() && screen[j] >= '0' && screen[j] <= '9') ++j;
        if (j == screen.size() || (screen[j] != 'K' && screen[j] != 'C') ||
            (screen[j] == 'K' && j != i + 2)) {
            fail("unknown sequence on the screen");
        }
        i = j;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t columns = data[0];
    sigillo::LineEditor editor("\nFrase del sigillo ? : ", capacity);
    std::vector<unsigned char> key;
    const auto apply = [&] {
        const bool was_empty = editor.line().empty();
        const auto [step, screen] = editor.apply(key, columns);
        const bool enter = key.size() == 1 && (key[0] == '\r' || key[0] == '\n');
        if ((step == sigillo::LineEditor::Step::done) != enter) fail("done other than at Enter");
        if (step == sigillo::LineEditor::Step::ended && !(was_empty && key[0] == 0x04)) {
            fail("ended other than at Ctrl-D on an empty line");
        }
        check_screen(screen, step == sigillo::LineEditor::Step::done);
        check_line(editor.line());
        key.clear();
    };
    for (std::size_t i = 1; i < size; ++i) {
        if (!key.empty() && !sigillo::key_takes(key, data[i])) apply();
        key.push_back(data[i]);
    }
    if (!key.empty()) apply();
    check_screen(editor.redraw(columns).substr(1), false);
    return 0;
}
