#include "console/line_editor.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "console/key.h"

namespace sigillo {

namespace {

enum class Edit {
    none,
    done,
    home,
    end,
    left,
    right,
    backspace,
    erase,         // the character under the cursor
    erase_or_end,  // Ctrl-D: the end of input on an empty line
    kill_before,
    kill_after,
    kill_word,
};

struct Binding {
    std::string_view key;
    Edit edit;
};
// Control keys, and what arrow and editing keys send in the usual terminals' modes: CSI or SS3
// for the cursor keys, and the VT forms of Home, End and Delete.
constexpr std::array<Binding, 25> bindings = {{
    {"\r", Edit::done},          {"\n", Edit::done},         {"\x01", Edit::home},
    {"\x05", Edit::end},         {"\x02", Edit::left},       {"\x06", Edit::right},
    {"\x7f", Edit::backspace},   {"\x08", Edit::backspace},  {"\x04", Edit::erase_or_end},
    {"\x15", Edit::kill_before}, {"\x0b", Edit::kill_after}, {"\x17", Edit::kill_word},
    {"\x1b[D", Edit::left},      {"\x1bOD", Edit::left},     {"\x1b[C", Edit::right},
    {"\x1bOC", Edit::right},     {"\x1b[H", Edit::home},     {"\x1bOH", Edit::home},
    {"\x1b[1~", Edit::home},     {"\x1b[7~", Edit::home},    {"\x1b[F", Edit::end},
    {"\x1bOF", Edit::end},       {"\x1b[4~", Edit::end},     {"\x1b[8~", Edit::end},
    {"\x1b[3~", Edit::erase},
}};

Edit edit_of(std::string_view key) {
    const auto at = std::find_if(bindings.begin(), bindings.end(),
                                 [key](const Binding& b) { return b.key == key; });
    return at == bindings.end() ? Edit::none : at->edit;
}

bool is_continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The code point whose UTF-8 form begins at `at`; the line holds only whole characters, and
// a cut one reads as far as it goes.
char32_t code_point(std::string_view text, std::size_t at, std::size_t& next) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = std::min<std::size_t>(lead < 0x80   ? 1
                                                     : lead < 0xE0 ? 2
                                                     : lead < 0xF0 ? 3
                                                                   : 4,
                                                     text.size() - at);
    char32_t c = lead < 0x80 ? lead : lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    next = at + length;
    return c;
}

struct Range {
    char32_t first, last;
};
// Combining marks and zero-width characters take no column of their own.
constexpr std::array<Range, 6> zero_width = {{
    {0x0300, 0x036F},
    {0x1AB0, 0x1AFF},
    {0x1DC0, 0x1DFF},
    {0x200B, 0x200F},
    {0x20D0, 0x20FF},
    {0xFE00, 0xFE0F},
}};
// East Asian wide characters and the common emoji take two.
constexpr std::array<Range, 14> double_width = {{
    {0x1100, 0x115F},
    {0x2E80, 0x303E},
    {0x3041, 0x33FF},
    {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF},
    {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F},
    {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},
    {0x1F300, 0x1F64F},
    {0x1F900, 0x1F9FF},
    {0x20000, 0x3FFFD},
}};

bool in(char32_t c, std::span<const Range> ranges) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [c](const Range& r) { return r.first <= c && c <= r.last; });
}

// How many columns the terminal gives text[from, to).
std::size_t width(std::string_view text, std::size_t from, std::size_t to) {
    std::size_t columns = 0;
    while (from < to) {
        const char32_t c = code_point(text, from, from);
        // Below U+0300 every character takes one column.
        columns += c < 0x300 ? 1 : in(c, zero_width) ? 0 : in(c, double_width) ? 2 : 1;
    }
    return columns;
}

std::size_t next_char(std::string_view text, std::size_t at) {
    do ++at;
    while (at < text.size() && is_continuation(text[at]));
    return at;
}

std::size_t previous_char(std::string_view text, std::size_t at) {
    do --at;
    while (at > 0 && is_continuation(text[at]));
    return at;
}

}  // namespace

LineEditor::LineEditor(std::string_view prompt, std::size_t capacity)
    : prompt_(prompt), capacity_(capacity) {
    const std::size_t last_line_end = prompt.rfind('\n');
    prompt_line_ = last_line_end == prompt.npos ? prompt : prompt.substr(last_line_end + 1);
    prompt_width_ = width(prompt_line_, 0, prompt_line_.size());
    line_.reserve(capacity);
    screen_.reserve(4 * capacity);
}

LineEditor::Result LineEditor::apply(std::span<const unsigned char> key, std::size_t columns) {
    screen_.clear();
    const std::string_view text = key_echo(key);
    const std::string_view bytes(reinterpret_cast<const char*>(key.data()), key.size());
    const Edit edit = text.empty() || text == "\n" ? edit_of(bytes) : Edit::none;
    // Every change of the line changes its length.
    const std::size_t old_size = line_.size();
    const std::size_t old_cursor = cursor_;

    switch (edit) {
        case Edit::none:
            if (text.empty()) break;
            if (line_.size() + text.size() > capacity_) return {Step::refused, {}};
            line_.insert(cursor_, text);
            cursor_ += text.size();
            // At the end of a line that still fits, the text alone is what a terminal in line
            // mode would have echoed.
            if (cursor_ == line_.size() &&
                prompt_width_ + width(line_, 0, line_.size()) < columns) {
                screen_ = text;
                return {Step::editing, screen_};
            }
            break;
        case Edit::done:
            return {Step::done, "\n"};
        case Edit::home:
            cursor_ = 0;
            break;
        case Edit::end:
            cursor_ = line_.size();
            break;
        case Edit::left:
            if (cursor_ > 0) cursor_ = previous_char(line_, cursor_);
            break;
        case Edit::right:
            if (cursor_ < line_.size()) cursor_ = next_char(line_, cursor_);
            break;
        case Edit::backspace:
            if (cursor_ > 0) {
                const std::size_t from = previous_char(line_, cursor_);
                line_.erase(from, cursor_ - from);
                cursor_ = from;
            }
            break;
        case Edit::erase_or_end:
            if (line_.empty()) return {Step::ended, {}};
            [[fallthrough]];
        case Edit::erase:
            if (cursor_ < line_.size()) line_.erase(cursor_, next_char(line_, cursor_) - cursor_);
            break;
        case Edit::kill_before:
            line_.erase(0, cursor_);
            cursor_ = 0;
            break;
        case Edit::kill_after:
            line_.erase(cursor_);
            break;
        case Edit::kill_word: {
            std::size_t from = cursor_;
            while (from > 0 && line_[from - 1] == ' ') --from;
            while (from > 0 && line_[from - 1] != ' ') --from;
            line_.erase(from, cursor_ - from);
            cursor_ = from;
            break;
        }
    }
    if (line_.size() != old_size || cursor_ != old_cursor) refresh(columns);
    return {Step::editing, screen_};
}

std::string_view LineEditor::redraw(std::size_t columns) {
    screen_.assign(prompt_.substr(0, prompt_.size() - prompt_line_.size()));
    refresh(columns);
    return screen_;
}

void LineEditor::refresh(std::size_t columns) {
    // The last column stays free, so that the cursor never stands past the edge, where
    // terminals differ on what the next character does.
    const std::size_t room = columns > prompt_width_ + 1 ? columns - prompt_width_ - 1 : 1;
    // As much of the line before the cursor as fits, then as much after it as still fits.
    std::size_t first = cursor_;
    std::size_t used = 0;
    while (first > 0) {
        const std::size_t before = previous_char(line_, first);
        const std::size_t more = width(line_, before, first);
        if (used + more > room) break;
        used += more;
        first = before;
    }
    std::size_t last = cursor_;
    while (last < line_.size()) {
        const std::size_t after = next_char(line_, last);
        const std::size_t more = width(line_, last, after);
        if (used + more > room) break;
        used += more;
        last = after;
    }

    const std::string_view shown = std::string_view(line_).substr(first, last - first);
    // Back to the line's start, then after the line the rest of an older, longer one cleared.
    for (const std::string_view part :
         {std::string_view("\r"), prompt_line_, shown, std::string_view("\x1b[K\r")}) {
        screen_ += part;
    }
    const std::size_t column = prompt_width_ + width(line_, first, cursor_);
    if (column > 0) {
        std::array<char, 24> digits;
        char* end = std::to_chars(digits.data(), digits.data() + digits.size(), column).ptr;
        screen_.append("\x1b[").append(digits.data(), end).append("C");
    }
}

}  // namespace sigillo
