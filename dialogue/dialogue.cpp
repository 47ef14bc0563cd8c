#include "dialogue/dialogue.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "dialogue/anagram.h"
#include "dialogue/glyphs.h"
#include "dialogue/simplify.h"
#include "dialogue/texts.h"
#include "random/rnd.h"

namespace sigillo {

namespace {

// Entries obtained from a heap, given back when they go.
class Entries {
public:
    Entries(Heap& heap, std::size_t count)
        : heap_(heap), count_(count), entries_(heap.obtain(count)) {}
    ~Entries() {
        if (entries_) heap_.release(entries_, count_);
    }
    Entries(const Entries&) = delete;
    Entries& operator=(const Entries&) = delete;

    // Whether the heap gave them.
    explicit operator bool() const { return entries_ != nullptr; }
    std::span<std::int16_t> all() const { return {entries_, count_}; }

private:
    Heap& heap_;
    std::size_t count_;
    std::int16_t* entries_;
};

bool is_yes(std::optional<unsigned char> key) {
    return key == 's' || key == 'S';
}

// The seed is the low 16 bits of the seconds, read as signed, modulo 22222 (truncating), so it
// has their sign and lies strictly between -22222 and 22222.
std::int16_t seed_from_clock(std::int64_t seconds) {
    const auto v = static_cast<std::int16_t>(static_cast<std::uint16_t>(seconds));
    return static_cast<std::int16_t>(v % 22222);
}

// An anagram as it goes out, one text: the header with its number, then the letters. The number
// is counted up in decimal where the header shows it, a digit or two for each anagram rather than
// a conversion (bench/README.md, "The series"). Room is kept for 20 digits, more than a 64-bit
// count reaches.
class NumberedAnagram {
public:
    explicit NumberedAnagram(std::size_t wordlen) : wordlen_(wordlen) {
        std::copy(texts::number_before.begin(), texts::number_before.end(), text_.begin());
        text_[before] = '1';
        place_after();
    }

    // Where the letters go, after the header.
    std::span<char> letters() { return std::span(text_).subspan(letters_at(), wordlen_); }
    std::string_view text() const { return {text_.data(), letters_at() + wordlen_}; }

    // Moves on to the next number; the letters are then to be drawn again.
    void count() {
        for (std::size_t i = digits_; i-- > 0;) {
            char& digit = text_[before + i];
            if (digit != '9') {
                ++digit;
                return;
            }
            digit = '0';
        }
        // All nines have turned to zeros: a leading 1, and one zero more.
        text_[before] = '1';
        text_[before + digits_] = '0';
        ++digits_;
        place_after();
    }

private:
    static constexpr std::size_t before = texts::number_before.size();
    static constexpr std::size_t after = texts::number_after.size();
    std::size_t letters_at() const { return before + digits_ + after; }
    void place_after() {
        std::copy(texts::number_after.begin(), texts::number_after.end(),
                  text_.begin() + before + digits_);
    }

    std::array<char, before + 20 + after + Form::capacity> text_{};
    std::size_t digits_ = 1;
    std::size_t wordlen_;
};

// Returns 0 once at least one anagram was shown, else 1, with the heap's refusal told. The
// anagrams before the one numbered first are drawn all the same, so that each number keeps its
// anagram, but not shown.
int show_anagrams(Console& con, Heap& heap, std::string_view word, std::int16_t seed,
                  std::int64_t first, Glyphs* glyphs) {
    Rnd rnd;
    rnd.rnd_seed(seed);

    const std::size_t wordlen = word.size();
    const Entries arr(heap, wordlen + 1);
    if (!arr) {
        con.write(texts::arr_refused);
        return 1;
    }
    const Entries temparr(heap, wordlen + 1);
    if (!temparr) {
        con.write(texts::temparr_refused);
        return 1;
    }

    // Counted in 64 bits, so the numbers never wrap in any run a person or script could make.
    NumberedAnagram shown(wordlen);
    for (std::int64_t possibility = 1;; ++possibility, shown.count()) {
        draw_anagram(rnd, word, arr.all().first(wordlen), temparr.all(), shown.letters());
        if (possibility < first) continue;
        con.write(shown.text());
        if (glyphs) glyphs->anagram_shown(possibility, {shown.letters().data(), wordlen}, seed);
        if (!is_yes(con.ask_key(texts::again_question))) break;
    }

    con.write(texts::farewell);
    return 0;
}

}  // namespace

int run_program(Console& con, Heap& heap, std::span<const char* const> args) {
    const auto parsed = parse_options(args);
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        con.complain(texts::complaint(error->fault, error->argument, con.charset())
                         .append(in_charset(error->choices, con.charset()))
                         .append(in_charset(texts::usage_hint, con.charset())));
        return 2;
    }
    const Options& options = std::get<Options>(parsed);
    switch (options.action) {
        case Options::Action::help:
            write_help(con, build_draws, con.line_input(), con.charset());
            return 0;
        case Options::Action::version:
            con.write(in_charset(texts::version, con.charset()));
            return 0;
        case Options::Action::dialogue:
            break;
    }
#if SIGILLO_DRAWING
    std::unique_ptr<Folder> folder;
    if (options.svg_folder) {
        OpenedFolder opened = con.open_folder(*options.svg_folder);
        if (const auto* fault = std::get_if<Fault>(&opened)) {
            con.complain(
                texts::complaint(texts::fault(*fault), *options.svg_folder, con.charset()));
            return 1;
        }
        folder = std::move(std::get<std::unique_ptr<Folder>>(opened));
    }
    const std::unique_ptr<Glyphs> glyphs =
        folder || options.draw ? glyph_output(con, options.draw, options.drawing, std::move(folder),
                                              options.svg_folder.value_or(""), options.seed)
                               : nullptr;
    return run_dialogue(con, heap, options, glyphs.get());
#else
    return run_dialogue(con, heap, options);
#endif
}

int run_dialogue(Console& con, Heap& heap, const Options& options, Glyphs* glyphs) {
    Phrase phrase;
    if (options.phrase) {
        phrase = *options.phrase;
    } else {
        // The rest of a longer line is dropped.
        phrase.size = con.read_line(texts::phrase_prompt, phrase.bytes);
    }
    const Form simplified = simplify_phrase(
        phrase.view(), options.accents ? std::optional(con.charset()) : std::nullopt);

    con.write(texts::form_before);
    con.write(simplified.view());
    con.write(texts::form_after);
    if (glyphs) glyphs->form_shown(simplified.view());
    if (!is_yes(con.ask_key(texts::anagram_question))) {
        con.write(texts::farewell);
        return glyphs ? glyphs->dialogue_ended(0) : 0;
    }
    const std::int16_t seed = options.seed ? *options.seed : seed_from_clock(con.now());
    const int status = show_anagrams(con, heap, simplified.view(), seed, options.first, glyphs);
    const int ended = glyphs ? glyphs->dialogue_ended(status) : status;
    // Nothing else shows the seed the clock gave, and without it the series is not had again.
    if (status == 0 && !options.seed && con.errors_at_terminal()) {
        con.complain(texts::seed_kept(seed));
    }
    return ended;
}

}  // namespace sigillo
