#pragma once
// The simplified form of a phrase: its distinct letters and digits, upper-cased, each taken once
// where it first occurs, then in reverse order.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "console/charset.h"
#include "dialogue/symbols.h"

namespace sigillo {

class Form {
public:
    // 26 letters and 10 digits, each at most once.
    static constexpr std::size_t capacity = max_letters;

    std::string_view view() const { return {chars_.data(), size_}; }

private:
    friend Form simplify_phrase(std::string_view phrase, std::optional<Charset> accents);
    std::array<char, capacity> chars_{};
    std::size_t size_ = 0;
};

// Only the bytes A-Z, a-z and 0-9 count; a-z count as A-Z. Blanks, control bytes, punctuation
// and every byte from 0x80 up are skipped, so accented letters of any code page never enter.
// Unless `accents` says how the phrase spells them: then every Latin letter whose canonical
// decomposition begins with a letter A-Z (latin_base) counts as that letter, in either case.
// A combining accent after a letter is skipped like every other byte from 0x80 up, so both ways
// of writing an accent give the same form.
Form simplify_phrase(std::string_view phrase, std::optional<Charset> accents = std::nullopt);

}  // namespace sigillo
