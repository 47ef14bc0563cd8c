#include "console/line_editor.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "console/char_width.h"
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

// The fewest columns that the line is given beside the prompt; with fewer, it has a row of its
// own.
constexpr std::size_t least_room = 8;

// How many columns the terminal gives text[from, to). The line holds only whole, valid
// characters; a byte of none, as the prompt may hold, counts as one column.
std::size_t width(std::string_view text, std::size_t from, std::size_t to) {
    std::size_t columns = 0;
    while (from < to) {
        const Utf8Char c = decode_utf8(text.substr(from));
        columns += c.length == 0 ? 1 : char_width(c.code);
        from += std::max<std::size_t>(c.length, 1);
    }
    return columns;
}

std::size_t next_char(std::string_view text, std::size_t at) {
    return at + decode_utf8(text.substr(at)).length;
}

std::size_t previous_char(std::string_view text, std::size_t at) {
    do --at;
    while (at > 0 && is_continuation(text[at]));
    return at;
}

// Erase to the end of the row, and to the end of the screen.
constexpr std::string_view row_end = "\x1b[K", screen_end = "\x1b[J";

void append_number(std::string& to, std::size_t n) {
    std::array<char, 24> digits;
    char* end = std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr;
    to.append(digits.data(), end);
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

bool LineEditor::own_row(std::size_t columns) const {
    return prompt_width_ > 0 && columns < prompt_width_ + 1 + least_room;
}

std::string_view LineEditor::start(std::size_t columns) {
    columns_ = std::max<std::size_t>(columns, 1);
    own_row_ = own_row(columns_);
    column_ = own_row_ ? 0 : prompt_width_;
    screen_.assign(prompt_);
    if (own_row_) screen_ += '\n';
    return screen_;
}

LineEditor::Result LineEditor::apply(std::span<const unsigned char> key, std::size_t columns) {
    screen_.clear();
    columns = std::max<std::size_t>(columns, 1);
    if (columns != columns_) draw_resized(columns);
    const std::string_view text = key_echo(key);
    const std::string_view bytes(reinterpret_cast<const char*>(key.data()), key.size());
    const Edit edit = text.empty() || text == "\n" ? edit_of(bytes) : Edit::none;
    // Every change of the line changes its length.
    const std::size_t old_size = line_.size();
    const std::size_t old_cursor = cursor_;

    switch (edit) {
        case Edit::none:
            if (text.empty()) break;
            if (line_.size() + text.size() > capacity_) return {Step::refused, screen_};
            line_.insert(cursor_, text);
            cursor_ += text.size();
            // At the end of a line that still fits, the text alone is what a terminal in line
            // mode would have echoed.
            if (cursor_ == line_.size() && origin() + width(line_, 0, line_.size()) < columns) {
                screen_ += text;
                column_ += width(text, 0, text.size());
                return {Step::editing, screen_};
            }
            break;
        case Edit::done:
            screen_ += '\n';
            return {Step::done, screen_};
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
            if (line_.empty()) return {Step::ended, screen_};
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
    if (line_.size() != old_size || cursor_ != old_cursor) draw_row(columns, row_end);
    return {Step::editing, screen_};
}

std::string_view LineEditor::resize(std::size_t columns) {
    screen_.clear();
    columns = std::max<std::size_t>(columns, 1);
    if (columns != columns_) draw_resized(columns);
    return screen_;
}

void LineEditor::draw_resized(std::size_t columns) {
    // A line that keeps its row of its own is drawn again alone: the terminal has rewrapped
    // the prompt above it as it should be, and drawing it again could push rows off the top of
    // a small screen, where they can no longer be cleared.
    const bool line_alone = own_row_ && own_row(columns);
    // The cursor's row, cut into rows of the new width, and above a row of its own the
    // prompt's last line, cut so too.
    std::size_t up = column_ / columns;
    if (own_row_ && !line_alone) up += (prompt_width_ + columns - 1) / columns;
    screen_ += '\r';
    if (up > 0) {
        screen_ += "\x1b[";
        append_number(screen_, up);
        screen_ += 'A';
    }
    // Drawn over what is there, and the rest cleared after the line, down to the end of the
    // screen. Cleared only then: a screen cleared from its first column of its first row
    // may be kept whole in the terminal's history.
    if (line_alone) {
        draw_row(columns, screen_end);
    } else {
        draw(columns, screen_end);
    }
}

std::string_view LineEditor::redraw(std::size_t columns) {
    screen_.assign(prompt_.substr(0, prompt_.size() - prompt_line_.size()));
    draw(std::max<std::size_t>(columns, 1), row_end);
    return screen_;
}

void LineEditor::draw(std::size_t columns, std::string_view clear) {
    own_row_ = own_row(columns);
    if (own_row_) {
        screen_ += prompt_line_;
        // The rest of the prompt's last row cleared, unless the prompt fills it: the cursor then
        // stands on its last character, which would go too.
        if (prompt_width_ % columns != 0) screen_ += row_end;
        screen_ += '\n';
    }
    draw_row(columns, clear);
}

void LineEditor::draw_row(std::size_t columns, std::string_view clear) {
    // The last column stays free, so that the cursor never stands past the edge, where
    // terminals differ on what the next character does.
    const std::size_t room = columns - origin() - 1;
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
    // Back to the row's start, then after the line the rest of an older, longer one cleared.
    screen_ += '\r';
    if (!own_row_) screen_ += prompt_line_;
    screen_.append(shown).append(clear).append("\r");
    columns_ = columns;
    column_ = origin() + width(line_, first, cursor_);
    if (column_ > 0) {
        screen_ += "\x1b[";
        append_number(screen_, column_);
        screen_ += 'C';
    }
}

}  // namespace sigillo
