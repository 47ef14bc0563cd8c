// The whole dialogue over arbitrary bytes, under an arbitrary clock and a heap that may refuse
// the arrays, with its whole output checked against a reading of the input of this file's own.
// The texts are spelled out here rather than taken from the program's table of texts, so that a
// slip in that table shows.
//
// An input is 8 bytes of clock (seconds, little-endian), 1 byte that says how many heap requests
// are granted, 1 byte that bounds how much one read of standard input gives (0: no bound), and
// then standard input itself. A dialogue that never ends is caught by the fuzzer's -timeout.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "console/utf8.h"
#include "dialogue/dialogue.h"
#include "tests/scripted_console.h"

namespace {

constexpr std::size_t header_size = 10;

// The output, taken from the front as it is checked.
class Transcript {
public:
    explicit Transcript(std::string_view text) : rest_(text), size_(text.size()) {}

    // Takes `text`, which must come next.
    void expect(std::string_view text, const char* what) {
        if (!rest_.starts_with(text)) fail(what);
        rest_.remove_prefix(text.size());
    }
    // Takes and returns the next `n` bytes, which must be there.
    std::string_view take(std::size_t n, const char* what) {
        if (rest_.size() < n) fail(what);
        const std::string_view taken = rest_.substr(0, n);
        rest_.remove_prefix(n);
        return taken;
    }
    // Takes and returns what comes before the next line end, which is left.
    std::string_view take_line(const char* what) {
        const std::size_t eol = rest_.find('\n');
        if (eol == rest_.npos) fail(what);
        return take(eol, what);
    }
    void expect_end() const {
        if (!rest_.empty()) fail("output after the last line end");
    }

    [[noreturn]] void fail(const char* what) const {
        std::fprintf(stderr, "dialogue_fuzzer: %s, at byte %zu of the output\n", what,
                     size_ - rest_.size());
        std::abort();
    }

private:
    std::string_view rest_;
    std::size_t size_;
};

bool is_kept(char c) {
    return ('A' <= c && c <= 'Z') || ('0' <= c && c <= '9');
}

// The phrase is the first line, cut at 255 bytes and at a NUL; reduced, it is its distinct
// letters and digits, upper-cased, in the order they first appear, then reversed.
std::string form_of(std::string_view line) {
    line = line.substr(0, 255);
    line = line.substr(0, line.find('\0'));
    std::string form;
    for (char c : line) {
        if ('a' <= c && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (is_kept(c) && form.find(c) == form.npos) form += c;
    }
    std::reverse(form.begin(), form.end());
    return form;
}

void check_form(std::string_view form, const std::string& expected, const Transcript& out) {
    if (form.size() > 36) out.fail("form longer than 36");
    if (!std::all_of(form.begin(), form.end(), is_kept)) out.fail("form holds other than A-Z, 0-9");
    std::string sorted(form);
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
        out.fail("form holds a character twice");
    }
    if (form != expected) out.fail("form is not that of the phrase");
}

bool is_yes(std::optional<unsigned char> key) {
    return key == 's' || key == 'S';
}

// Checks the output and the status of one dialogue over `input`, whose first line is the phrase
// and whose every later byte is one answer.
void check_dialogue(std::string_view input, int grants, std::string_view output, int status) {
    const std::size_t eol = input.find('\n');
    const std::string_view answers = eol == input.npos ? "" : input.substr(eol + 1);
    std::size_t next = 0;

    Transcript out(output);
    // The next answer, which must be echoed as it is: its byte, or a whole UTF-8 letter, which
    // the console reads; nothing at end of input.
    const auto answer = [&]() -> std::optional<unsigned char> {
        if (next == answers.size()) return std::nullopt;
        const std::size_t length =
            std::max<std::size_t>(sigillo::decode_utf8(answers.substr(next)).length, 1);
        out.expect(answers.substr(next, length), "echo is not the input's answer");
        const auto key = static_cast<unsigned char>(answers[next]);
        next += length;
        return key;
    };

    out.expect("\nFrase del sigillo ? : ", "phrase prompt");
    out.expect("\nForma semplificata : ", "form heading");
    const std::string_view form = out.take_line("form without a line end");
    check_form(form, form_of(input.substr(0, eol)), out);
    out.expect("\n\nVuoi vedere degli anagrammi (S/N) ? : ", "anagram question");
    int expected_status = 0;
    if (!is_yes(answer())) {
        out.expect("\n", "line end after a no");
    } else if (grants == 0) {
        out.expect("Problema di allocazione di memoria : arr\n", "arr refused");
        expected_status = 1;
    } else if (grants == 1) {
        out.expect("Problema di allocazione di memoria : temparr\n", "temparr refused");
        expected_status = 1;
    } else {
        std::string letters(form);
        std::sort(letters.begin(), letters.end());
        std::uint64_t number = 1;
        do {
            out.expect("\n\nPossibilita' " + std::to_string(number++) + "\n\n\t",
                       "numbers run 1, 2, 3...");
            std::string anagram(out.take(form.size(), "anagram cut short"));
            std::sort(anagram.begin(), anagram.end());
            if (anagram != letters) out.fail("anagram is no permutation of the form");
            out.expect("\n\nAncora (s/n) ? : ", "again question");
        } while (is_yes(answer()));
        out.expect("\n", "line end after a no");
    }
    out.expect_end();
    if (status != expected_status) out.fail("wrong exit status");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < header_size) return 0;
    std::uint64_t clock = 0;
    for (std::size_t i = 0; i < 8; ++i) clock |= std::uint64_t{data[i]} << (8 * i);
    const int grants = data[8];
    const std::size_t chunk = data[9] == 0 ? std::numeric_limits<std::size_t>::max() : data[9];
    const std::string_view input(reinterpret_cast<const char*>(data) + header_size,
                                 size - header_size);

    sigillo::testing::RationedHeap heap(grants);
    sigillo::testing::ScriptedConsole con(std::string(input), static_cast<std::int64_t>(clock),
                                          chunk);
    const int status = sigillo::run_dialogue(con, heap);
    check_dialogue(input, grants, con.output(), status);
    if (heap.outstanding() != 0) {
        std::fprintf(stderr, "dialogue_fuzzer: the arrays were not released\n");
        std::abort();
    }
    return 0;
}
