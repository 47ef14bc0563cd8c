#include "console/line_editor.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "console/char_width.h"
#include "console/grapheme.h"
#include "console/key.h"
#include "console/utf8.h"

namespace sigillo {

namespace {

enum class Edit {
    none,
    done,
    home,
    end,
    left,
    right,
    word_left,
    word_right,
    backspace,
    erase,         // the character under the cursor
    erase_or_end,  // Ctrl-D: the end of input on an empty line
    kill_before,
    kill_after,
    kill_blank_word,  // Ctrl-W: back to a blank
    kill_word_before,
    kill_word_after,
    yank,
    transpose,
    clear_screen,
    paste_start,
    paste_end,
};

struct Binding {
    std::string_view key;
    Edit edit;
};
// Control keys, Alt+key as ESC and the key, and what arrow and editing keys send in the usual
// terminals' modes: CSI or SS3 for the cursor keys, CSI 1;5 for them with Ctrl (SS3 in lower
// case on rxvt), and the VT forms of Home, End and Delete.
constexpr std::array<Binding, 46> bindings = {{
    {"\r", Edit::done},
    {"\n", Edit::done},
    {"\x01", Edit::home},
    {"\x05", Edit::end},
    {"\x02", Edit::left},
    {"\x06", Edit::right},
    {"\x7f", Edit::backspace},
    {"\x08", Edit::backspace},
    {"\x04", Edit::erase_or_end},
    {"\x15", Edit::kill_before},
    {"\x0b", Edit::kill_after},
    {"\x17", Edit::kill_blank_word},
    {"\x19", Edit::yank},
    {"\x14", Edit::transpose},
    {"\x0c", Edit::clear_screen},
    {"\x1b"
     "b",
     Edit::word_left},
    {"\x1b"
     "B",
     Edit::word_left},
    {"\x1b"
     "f",
     Edit::word_right},
    {"\x1b"
     "F",
     Edit::word_right},
    {"\x1b"
     "d",
     Edit::kill_word_after},
    {"\x1b"
     "D",
     Edit::kill_word_after},
    {"\x1b\x7f", Edit::kill_word_before},
    {"\x1b\x08", Edit::kill_word_before},
    {"\x1b[D", Edit::left},
    {"\x1bOD", Edit::left},
    {"\x1b[C", Edit::right},
    {"\x1bOC", Edit::right},
    {"\x1b[1;5D", Edit::word_left},
    {"\x1bOd", Edit::word_left},
    {"\x1b[1;5C", Edit::word_right},
    {"\x1bOc", Edit::word_right},
    {"\x1b[H", Edit::home},
    {"\x1bOH", Edit::home},
    {"\x1b[1~", Edit::home},
    {"\x1b[7~", Edit::home},
    {"\x1b[F", Edit::end},
    {"\x1bOF", Edit::end},
    {"\x1b[4~", Edit::end},
    {"\x1b[8~", Edit::end},
    {"\x1b[3~", Edit::erase},
    {"\x1b[200~", Edit::paste_start},
    {"\x1b[201~", Edit::paste_end},
    // Alt-Left and Alt-Right, as some terminals send them for word moves.
    {"\x1b[1;3D", Edit::word_left},
    {"\x1b[1;3C", Edit::word_right},
    {"\x1b\x1b[D", Edit::word_left},
    {"\x1b\x1b[C", Edit::word_right},
}};

Edit edit_of(std::string_view key) {
    const auto at = std::find_if(bindings.begin(), bindings.end(),
                                 [key](const Binding& b) { return b.key == key; });
    return at == bindings.end() ? Edit::none : at->edit;
}

// The fewest columns that the line is given beside the prompt; with fewer, it has a row of its
// own.
constexpr std::size_t least_room = 8;

// The cursor steps over whole clusters, which take their columns whole. The line holds only
// whole, valid characters; a byte of none, as the prompt may hold, is a cluster of one column.
std::size_t columns_of(std::string_view cluster) {
    return static_cast<std::size_t>(cluster_width(cluster));
}

// The first boundary of a cluster in `text` at `at` or after it, looked for from `from`, a
// boundary before it.
std::size_t boundary_from(std::string_view text, std::size_t from, std::size_t at) {
    while (from < at) from = next_cluster(text, from);
    return from;
}

// Where a terminal `columns` wide puts a character `width` columns wide when the cursor is `at`:
// at the next row's start where the rest of this one is too narrow for it.
LineEditor::Place placed(LineEditor::Place at, std::size_t width, std::size_t columns) {
    if (width > 0 && at.column > 0 && at.column + width > columns) return {at.row + 1, 0};
    return at;
}

// Appends to `to` what writes `piece`, which takes `width` columns, from `at` on a terminal
// `columns` wide, as put does, and returns where the cursor is left.
LineEditor::Place put_piece(std::string& to, std::string_view piece, std::size_t width,
                            LineEditor::Place at, std::size_t columns, std::size_t skip) {
    const LineEditor::Place before = at;
    at = placed(at, width, columns);
    if (at.row != before.row && before.row >= skip) {
        to.append(columns - std::min(before.column, columns), ' ');
    }
    if (at.row >= skip) to += piece;
    at.column += width;
    return at;
}

// Calls `f(character, its columns)` for each character of `cluster`, which is wider than a row
// of `columns`, that put sends. It leaves out a character wider than the row, which no terminal
// can show and each treats its own way (tmux drops it), with the marks on it; and U+200D, which
// in some terminals joins the next character, even of the next cluster, to the cell before it.
// Such a cluster holds only valid characters: an invalid byte is a cluster of its own.
template <typename F>
void each_sent(std::string_view cluster, std::size_t columns, F f) {
    bool after_wide = false;  // on the marks of a character left out
    for (std::size_t at = 0; at < cluster.size();) {
        const Utf8Char c = decode_utf8(cluster.substr(at));
        const std::size_t length = std::max<std::size_t>(c.length, 1);
        const std::size_t width = char_width(c.code);
        if (width > 0) after_wide = width > columns;
        if (!after_wide && c.code != 0x200D) f(cluster.substr(at, length), width);
        at += length;
    }
}

// Appends to `to` what writes `text` from `at` on a terminal `columns` wide, leaving out the
// rows before `skip`, and returns where the cursor is left; its column is `columns` where a row
// is full. Where the rest of a row is too narrow for a cluster, blanks fill it first: a terminal
// that rewraps its rows then finds each full row as wide as the others, and nothing that an
// older drawing left there shows. A cluster wider than the whole row, as most are only on a row
// of one or two columns, terminals lay out a character at a time, each on columns of its own: a
// prepended character and its base take two rows of one column. It is sent so, without what
// each_sent leaves out, so that the editor's rows are the terminal's.
LineEditor::Place put(std::string& to, std::string_view text, LineEditor::Place at,
                      std::size_t columns, std::size_t skip = 0) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t next = next_cluster(text, i);
        const std::string_view cluster = text.substr(i, next - i);
        const std::size_t width = columns_of(cluster);
        if (width <= columns) {
            at = put_piece(to, cluster, width, at, columns, skip);
        } else {
            each_sent(cluster, columns, [&](std::string_view character, std::size_t columns_of_it) {
                at = put_piece(to, character, columns_of_it, at, columns, skip);
            });
        }
        i = next;
    }
    return at;
}

// The columns on which the cursor stands over `cluster`, at least one: those of the first
// character that put sends of it where it is wider than the row.
std::size_t cursor_columns(std::string_view cluster, std::size_t columns) {
    std::size_t width = columns_of(cluster);
    if (width > columns) {
        width = 0;
        each_sent(cluster, columns, [&width](std::string_view, std::size_t columns_of_it) {
            if (width == 0) width = columns_of_it;
        });
    }
    return std::max<std::size_t>(width, 1);
}

// Whether the character is part of a word: a letter or a digit. Beyond ASCII, every character
// is taken for a letter but for the Latin-1 signs and the blocks of punctuation, symbols and
// emoji, which is what a word's edge needs without Unicode's tables.
bool in_word(std::string_view character) {
    const char32_t c = decode_utf8(character).code;
    if (c < 0x80) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }
    const bool sign = c < 0xC0 || c == 0xD7 || c == 0xF7 || (c >= 0x2000 && c <= 0x2BFF) ||
                      (c >= 0x3000 && c <= 0x303F) || (c >= 0xFE30 && c <= 0xFE4F) ||
                      (c >= 0xFF00 && c <= 0xFF0F) || (c >= 0x1F000 && c <= 0x1FAFF);
    return !sign;
}

// Erase to the end of the screen.
constexpr std::string_view screen_end = "\x1b[J";

void append_move(std::string& to, std::size_t n, char direction) {
    if (n == 0) return;
    std::array<char, 24> digits;
    char* end = std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr;
    to += "\x1b[";
    to.append(digits.data(), end);
    to += direction;
}

}  // namespace

LineEditor::LineEditor(std::string_view prompt, std::size_t capacity)
    : prompt_(prompt), capacity_(capacity) {
    const std::size_t last_line_end = prompt.rfind('\n');
    prompt_line_ = last_line_end == prompt.npos ? prompt : prompt.substr(last_line_end + 1);
    for (std::size_t at = 0; at < prompt_line_.size();) {
        const std::size_t next = next_cluster(prompt_line_, at);
        prompt_width_ += columns_of(prompt_line_.substr(at, next - at));
        at = next;
    }
    line_.reserve(capacity);
    killed_.reserve(capacity);
    screen_.reserve(8 * capacity);
}

bool LineEditor::own_row(std::size_t columns) const {
    return prompt_width_ > 0 && columns < prompt_width_ + 1 + least_room;
}

std::size_t LineEditor::prompt_rows(std::size_t columns) const {
    return std::max<std::size_t>((prompt_width_ + columns - 1) / columns, 1);
}

std::string_view LineEditor::start(std::size_t columns) {
    columns_ = std::max<std::size_t>(columns, 1);
    own_row_ = own_row(columns_);
    cursor_at_ = end_at_ = {0, own_row_ ? 0 : prompt_width_};
    screen_.assign(prompt_);
    if (own_row_) screen_ += '\n';
    return screen_;
}

LineEditor::Outcome LineEditor::insert(std::string_view text) {
    full_ = full_ || line_.size() + text.size() > capacity_;
    if (full_) return Outcome::refused;
    // Text inserted changes no boundary before the cluster before it.
    const std::size_t from = cursor_ > 0 ? previous_cluster(line_, cursor_) : 0;
    line_.insert(cursor_, text);
    // After the text, and after the rest of the cluster that it joins, as U+200D joins two.
    cursor_ = boundary_from(line_, from, cursor_ + text.size());
    return Outcome::changed;
}

void LineEditor::kill(std::size_t from, std::size_t to) {
    if (from == to) return;
    killed_.assign(line_, from, to - from);
    line_.erase(from, to - from);
    cursor_ = from;
}

LineEditor::Outcome LineEditor::edit(std::span<const unsigned char> key) {
    const std::string_view text = key_echo(key);
    const std::string_view bytes(reinterpret_cast<const char*>(key.data()), key.size());
    const Edit edit = text.empty() || text == "\n" ? edit_of(bytes) : Edit::none;
    if (in_paste_) {
        // Text, with each line end and tab a blank; CR LF is one line end.
        const bool lf_after_cr = after_cr_ && bytes == "\n";
        after_cr_ = bytes == "\r";
        if (edit == Edit::paste_end) {
            in_paste_ = full_ = false;
        } else if (bytes == "\r" || bytes == "\t" || (bytes == "\n" && !lf_after_cr)) {
            return insert(" ");
        } else if (edit == Edit::none && !text.empty()) {
            return insert(text);
        }
        return Outcome::changed;
    }
    if (edit == Edit::none && !text.empty()) return insert(text);
    // Any other key ends a run of typed text.
    full_ = false;
    const auto word_start = [this](std::size_t at) {
        const std::string_view l = line_;
        while (at > 0 && !in_word(l.substr(previous_cluster(l, at)))) at = previous_cluster(l, at);
        while (at > 0 && in_word(l.substr(previous_cluster(l, at)))) at = previous_cluster(l, at);
        return at;
    };
    const auto word_end = [this](std::size_t at) {
        const std::string_view l = line_;
        while (at < l.size() && !in_word(l.substr(at))) at = next_cluster(l, at);
        while (at < l.size() && in_word(l.substr(at))) at = next_cluster(l, at);
        return at;
    };
    switch (edit) {
        case Edit::none:
            break;
        case Edit::done:
            return Outcome::enter;
        case Edit::home:
            cursor_ = 0;
            break;
        case Edit::end:
            cursor_ = line_.size();
            break;
        case Edit::left:
            if (cursor_ > 0) cursor_ = previous_cluster(line_, cursor_);
            break;
        case Edit::right:
            if (cursor_ < line_.size()) cursor_ = next_cluster(line_, cursor_);
            break;
        case Edit::word_left:
            cursor_ = word_start(cursor_);
            break;
        case Edit::word_right:
            cursor_ = word_end(cursor_);
            break;
        case Edit::backspace:
            if (cursor_ > 0) {
                const std::size_t from = previous_cluster(line_, cursor_);
                line_.erase(from, cursor_ - from);
                cursor_ = from;
            }
            break;
        case Edit::erase_or_end:
            if (line_.empty()) return Outcome::end_of_input;
            [[fallthrough]];
        case Edit::erase:
            if (cursor_ < line_.size())
                line_.erase(cursor_, next_cluster(line_, cursor_) - cursor_);
            break;
        case Edit::kill_before:
            kill(0, cursor_);
            break;
        case Edit::kill_after:
            kill(cursor_, line_.size());
            break;
        case Edit::kill_blank_word: {
            const std::string_view l = line_;
            const auto blank = [l](std::size_t at) {
                const std::size_t before = previous_cluster(l, at);
                return l.substr(before, at - before) == " ";
            };
            std::size_t from = cursor_;
            while (from > 0 && blank(from)) from = previous_cluster(l, from);
            while (from > 0 && !blank(from)) from = previous_cluster(l, from);
            kill(from, cursor_);
            break;
        }
        case Edit::kill_word_before:
            kill(word_start(cursor_), cursor_);
            break;
        case Edit::kill_word_after: {
            const std::size_t from = cursor_;
            kill(from, word_end(from));
            break;
        }
        case Edit::yank: {
            const Outcome fits = insert(killed_);
            full_ = false;
            return fits;
        }
        case Edit::transpose: {
            // As readline: at the end, the two characters before the cursor.
            if (cursor_ == 0 || line_.size() < 2) break;
            std::size_t at = cursor_ == line_.size() ? previous_cluster(line_, cursor_) : cursor_;
            if (at == 0) break;
            const std::size_t from = previous_cluster(line_, at), to = next_cluster(line_, at);
            std::rotate(line_.begin() + static_cast<std::ptrdiff_t>(from),
                        line_.begin() + static_cast<std::ptrdiff_t>(at),
                        line_.begin() + static_cast<std::ptrdiff_t>(to));
            cursor_ = to;
            break;
        }
        case Edit::clear_screen:
            return Outcome::clear;
        case Edit::paste_start:
            in_paste_ = true;
            after_cr_ = false;
            break;
        case Edit::paste_end:
            break;
    }
    return Outcome::changed;
}

LineEditor::Result LineEditor::apply(std::span<const unsigned char> key, std::size_t columns) {
    screen_.clear();
    columns = std::max<std::size_t>(columns, 1);
    if (columns != columns_) draw_resized(columns, std::nullopt);
    const std::string before = line_;
    const std::size_t old_cursor = cursor_;
    const Outcome outcome = edit(key);
    if (outcome == Outcome::end_of_input) return {Step::ended, screen_};
    if (outcome == Outcome::enter) {
        // To the line's end, and below it; where the line filled its last row, the cursor
        // stands at the start of the next row already.
        if (end_at_.row > cursor_at_.row) {
            screen_ += '\r';
            append_move(screen_, end_at_.row - cursor_at_.row, 'B');
            append_move(screen_, end_at_.column, 'C');
        } else {
            append_move(screen_, end_at_.column - cursor_at_.column, 'C');
        }
        if (end_at_.column > 0 || end_at_.row == 0) screen_ += '\n';
        return {Step::done, screen_};
    }
    if (outcome == Outcome::refused) return {Step::refused, screen_};
    const bool cleared = outcome == Outcome::clear;
    if (!cleared && line_ == before && cursor_ == old_cursor) return {Step::editing, screen_};

    // At the end of the line, typed text alone is what a terminal in line mode would have
    // echoed; where it fills the row, a blank takes the cursor to the next one, as draw does.
    // Only where the text begins a cluster of its own: one that it joins is drawn anew whole.
    if (!cleared && old_cursor == before.size() && cursor_ == line_.size() &&
        line_.starts_with(before) &&
        boundary_from(line_, old_cursor > 0 ? previous_cluster(before, old_cursor) : 0,
                      old_cursor) == old_cursor) {
        const std::size_t drawn_before = screen_.size();
        Place at = put(screen_, std::string_view(line_).substr(old_cursor), end_at_, columns);
        // A mark of no width at the start of a row belongs to the character before it, at the
        // end of the row above, where only drawing the line anew puts it.
        if (at.column > 0) {
            if (at.column == columns) {
                screen_ += " \r";
                at = {at.row + 1, 0};
            }
            cursor_at_ = end_at_ = at;
            return {Step::editing, screen_};
        }
        screen_.resize(drawn_before);
    }
    if (cleared) {
        screen_ += "\x1b[H\x1b[2J";
        own_row_ = own_row(columns);
        draw(columns, true, 0, {});
    } else {
        // From the first row in reach: those above it are in the terminal's history.
        screen_ += '\r';
        append_move(screen_, cursor_at_.row - hidden_, 'A');
        draw(columns, !own_row_, hidden_, screen_end);
    }
    return {Step::editing, screen_};
}

std::size_t LineEditor::rows_above(std::size_t columns) const {
    columns = std::max<std::size_t>(columns, 1);
    if (columns == columns_) return 0;
    // The cursor's cell in its line, as the terminal rewraps it, and above a line of its own the
    // prompt's last line, rewrapped too, unless the line keeps its row of its own.
    std::size_t up = (cursor_at_.row * columns_ + cursor_at_.column) / columns;
    if (own_row_ && !own_row(columns)) up += prompt_rows(columns);
    return up;
}

std::string_view LineEditor::resize(std::size_t columns, std::optional<Place> cursor) {
    screen_.clear();
    columns = std::max<std::size_t>(columns, 1);
    if (columns != columns_) draw_resized(columns, cursor);
    return screen_;
}

void LineEditor::draw_resized(std::size_t columns, std::optional<Place> cursor) {
    // A line that keeps its row of its own is drawn again alone: the terminal has rewrapped
    // the prompt above it as it should be, and drawing it again could push rows off the top of
    // a small screen, where they can no longer be cleared.
    std::size_t up = rows_above(columns);
    bool own = own_row(columns);
    const std::size_t offset = cursor_at_.row * columns_ + cursor_at_.column;
    if (cursor && cursor->row == 0 && cursor->column == 0 && offset % columns != 0) {
        // Lost: all of it drawn from the row below the top one, where the cursor is. The top
        // row, cleared, still goes on the line that the history's last row began.
        screen_ += '\r';
        screen_ += screen_end;
        screen_ += '\n';
        own_row_ = own;
        draw(columns, true, 0, screen_end);
        return;
    }
    const std::optional<std::size_t> cursor_row =
        cursor ? std::optional(cursor->row) : std::nullopt;
    if (cursor_row && *cursor_row < up && own != own_row_) {
        // The rows out of reach hold the line as it was drawn, rewrapped: it is drawn on so, as
        // it was, below them.
        own = own_row_;
        up = offset / columns;
    }
    const bool line_alone = own_row_ && own;
    own_row_ = own;
    std::size_t skip = 0;
    if (cursor_row && *cursor_row < up) {
        skip = up - *cursor_row;
        up = *cursor_row;
    }
    screen_ += '\r';
    append_move(screen_, up, 'A');
    // Drawn over what is there, and the rest cleared after the line, down to the end of the
    // screen. Cleared only then: a screen cleared from its first column of its first row
    // may be kept whole in the terminal's history.
    draw(columns, !line_alone, skip, screen_end);
}

std::string_view LineEditor::redraw(std::size_t columns) {
    screen_.assign(prompt_.substr(0, prompt_.size() - prompt_line_.size()));
    columns = std::max<std::size_t>(columns, 1);
    own_row_ = own_row(columns);
    draw(columns, true, 0, screen_end);
    return screen_;
}

void LineEditor::draw(std::size_t columns, bool with_prompt, std::size_t skip,
                      std::string_view clear) {
    columns_ = columns;
    Place at;
    if (with_prompt) {
        at = put(screen_, prompt_line_, at, columns, skip);
        if (own_row_) {
            if (at.row >= skip) {
                // The rest of the screen cleared, unless the prompt fills its row: the cursor
                // then stands on its last character, which would go too. Cleared to the end of
                // the screen, not of the row: only that tells a terminal that rewraps its rows
                // that the line does not go on in the next one.
                if (at.column < columns) screen_ += screen_end;
                screen_ += '\n';
            }
            at = {at.row + 1, 0};
        }
    }
    // Rows from here on are the line's.
    const std::size_t first_row = at.row;
    if (with_prompt && own_row_ && at.row >= skip) screen_ += '\r';
    at = put(screen_, std::string_view(line_).substr(0, cursor_), at, columns, skip);
    Place cursor = at;
    at = put(screen_, std::string_view(line_).substr(cursor_), at, columns, skip);
    // Where the line fills its last row, a blank takes the terminal's cursor to the next one,
    // so that what is cleared after the line is not its last character. The blank stays: a
    // terminal that rewraps its rows keeps the cursor in the line only on a cell of it.
    if (at.column >= columns) {
        screen_ += ' ';
        if (columns == 1 && !clear.empty()) {
            // One column wide, the blank fills its row: a clear from there would take the blank
            // too, or, where the terminal keeps the cursor past the edge, nothing of the row.
            // What is below is cleared from the next row's start.
            screen_ += '\n';
            screen_ += clear;
            append_move(screen_, 1, 'A');
        } else {
            screen_ += clear;
        }
        screen_ += '\r';
        at = {at.row + 1, 0};
    } else {
        screen_ += clear;
    }
    // The cursor before the character after it, or after the last.
    const std::string_view after =
        std::string_view(line_).substr(cursor_, next_cluster(line_, cursor_) - cursor_);
    cursor = placed(cursor, after.empty() ? 1 : cursor_columns(after, columns), columns);
    if (cursor.row != at.row || cursor.column != at.column) {
        screen_ += '\r';
        append_move(screen_, at.row - cursor.row, 'A');
        append_move(screen_, cursor.column, 'C');
    }
    cursor_at_ = {cursor.row - first_row, cursor.column};
    end_at_ = {at.row - first_row, at.column};
    hidden_ = skip > first_row ? skip - first_row : 0;
}

}  // namespace sigillo
