#pragma once
// A terminal's screen as far as the line editor draws on it, for its tests and its fuzzer: rows
// of `width` cells without end, text that wraps at the edge and marks the row it leaves as
// going on in the next, a character too wide for the rest of a row put at the next one's start,
// the cursor left on the last column with the wrap pending until the next character, CR, LF (as
// CR LF), the cursor moved up, down and forward and to the top left, erasing to the end of the
// row and of the screen and the whole screen; emoji joined by U+200D in one cell, as a terminal
// that shows clusters does, and each regional indicator of a flag in a cell of its own, as tmux
// shows them; and a resize that rewraps the rows, as tmux does.
// A byte or a sequence it does not know throws std::runtime_error, and so does a character wider
// than the screen, which terminals treat each their own way (tmux drops it).

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/utf8.h"

namespace sigillo::testing {

class Screen {
public:
    // `columns_of` gives the columns that a character takes: 0, 1 or 2.
    Screen(std::size_t width, std::size_t (*columns_of)(char32_t))
        : width_(width), columns_of_(columns_of) {}

    void show(std::string_view bytes) {
        for (std::size_t i = 0; i < bytes.size();) {
            const char c = bytes[i];
            if (c == '\r' || c == '\n') {
                if (c == '\n') ++row_;
                column_ = 0;
                pending_ = false;
                ++i;
            } else if (c == '\x1b') {
                i = sequence(bytes, i);
            } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                throw std::runtime_error("a control byte on the screen");
            } else {
                const std::size_t length =
                    std::max<std::size_t>(decode_utf8(bytes.substr(i)).length, 1);
                put(bytes.substr(i, length));
                i += length;
            }
        }
    }

    // Rewraps every line of rows to the new width, keeping the cursor on its cell.
    void resize(std::size_t width) {
        row(row_);  // the cursor's, even where nothing was written on it
        std::vector<Row> rows;
        std::size_t cursor_row = 0, cursor_column = 0;
        for (std::size_t r = 0; r < rows_.size();) {
            std::vector<std::string> line;
            std::size_t cursor = std::string::npos;
            for (bool more = true; more && r < rows_.size(); ++r) {
                if (r == row_) cursor = line.size() + column_;
                line.insert(line.end(), rows_[r].cells.begin(), rows_[r].cells.end());
                more = rows_[r].wrapped;
            }
            const std::size_t first = rows.size();
            const std::size_t cells =
                std::max(line.size(), cursor == std::string::npos ? 0 : cursor);
            for (std::size_t at = 0; at == 0 || at < cells; at += width) {
                Row piece;
                const auto cell = [&](std::size_t i) {
                    return line.begin() + static_cast<std::ptrdiff_t>(std::min(i, line.size()));
                };
                piece.cells.assign(cell(at), cell(at + width));
                piece.wrapped = at + width < cells;
                rows.push_back(piece);
            }
            if (cursor != std::string::npos) {
                cursor_row = first + cursor / width;
                cursor_column = cursor % width;
                if (rows.size() <= cursor_row) rows.resize(cursor_row + 1);
            }
        }
        rows_ = rows;
        row_ = cursor_row;
        column_ = cursor_column;
        width_ = width;
        pending_ = false;
    }

    // Each row's text, without its trailing blanks, and no row after the last that holds any.
    std::vector<std::string> rows() const {
        std::vector<std::string> all;
        for (const auto& r : rows_) {
            std::string text;
            for (const auto& cell : r.cells) {
                if (cell != "\t") text += cell.empty() ? " " : cell;
            }
            all.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
        }
        while (!all.empty() && all.back().empty()) all.pop_back();
        return all;
    }
    // The rows' text from `first` on, as lines: the rows that wrapped joined to the next, with
    // their blanks, and each line without its trailing blanks.
    std::vector<std::string> lines(std::size_t first = 0) const {
        std::vector<std::string> all;
        std::string text;
        for (std::size_t r = first; r < rows_.size(); ++r) {
            for (const auto& cell : rows_[r].cells) {
                if (cell != "\t") text += cell.empty() ? " " : cell;
            }
            if (rows_[r].wrapped) continue;
            all.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
            text.clear();
        }
        all.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
        while (!all.empty() && all.back().empty()) all.pop_back();
        return all;
    }
    std::size_t row() const { return row_; }
    std::size_t column() const { return column_; }
    // Whether the cursor stands past the edge, its wrap pending.
    bool pending() const { return pending_; }

private:
    struct Row {
        std::vector<std::string> cells;  // a wide character's second cell holds "\t"
        bool wrapped = false;            // the line goes on in the next row
    };

    Row& row(std::size_t r) {
        if (rows_.size() <= r) rows_.resize(r + 1);
        return rows_[r];
    }

    // Obeys the sequence at bytes[i]; where it ends.
    std::size_t sequence(std::string_view bytes, std::size_t i) {
        if (bytes.substr(i + 1, 1) != "[") throw std::runtime_error("unknown sequence");
        const std::size_t final = bytes.find_first_not_of("0123456789", i + 2);
        if (final == bytes.npos) throw std::runtime_error("unfinished sequence");
        const std::string digits(bytes.substr(i + 2, final - i - 2));
        const std::size_t n = digits.empty() ? 0 : std::stoul(digits);
        const bool counted = !digits.empty() && n > 0;
        auto& cells = row(row_).cells;
        switch (bytes[final]) {
            case 'A':
                if (!counted) throw std::runtime_error("a move without its count");
                row_ -= std::min(row_, n);
                break;
            case 'B':
                if (!counted) throw std::runtime_error("a move without its count");
                row_ += n;
                break;
            case 'C':
                if (!counted) throw std::runtime_error("a move without its count");
                column_ = std::min(column_ + n, width_ - 1);
                break;
            case 'H':
                if (!digits.empty()) throw std::runtime_error("unknown sequence");
                row_ = column_ = 0;
                break;
            case 'J':
                if (digits == "2") {
                    rows_.clear();
                    break;
                }
                if (!digits.empty()) throw std::runtime_error("unknown sequence");
                rows_.resize(row_ + 1);
                rows_[row_].wrapped = false;
                cells.resize(std::min(cells.size(), column_));
                break;
            case 'K':
                if (!digits.empty()) throw std::runtime_error("unknown sequence");
                cells.resize(std::min(cells.size(), column_));
                break;
            default:
                throw std::runtime_error("unknown sequence");
        }
        pending_ = false;
        return final + 1;
    }

    void put(std::string_view character) {
        const char32_t c = decode_utf8(character).code;
        // As a terminal that shows clusters: a character after U+200D joins the cell before it.
        const bool joins = after_joiner_;
        after_joiner_ = c == 0x200D;
        const std::size_t columns = joins ? 0 : columns_of_(c);
        if (columns > width_) throw std::runtime_error("a character wider than the screen");
        if (columns == 0) {
            auto& cells = row(row_).cells;
            const std::size_t before =
                pending_ ? column_ : column_ - std::min<std::size_t>(column_, 1);
            // On a wide character's first cell.
            const std::size_t cell =
                before > 0 && before < cells.size() && cells[before] == "\t" ? before - 1 : before;
            if (cell < cells.size()) cells[cell] += character;
            return;
        }
        if (pending_ || column_ + columns > width_) {
            row(row_).wrapped = true;
            ++row_;
            column_ = 0;
            pending_ = false;
        }
        auto& cells = row(row_).cells;
        if (cells.size() < column_ + columns) cells.resize(column_ + columns);
        cells[column_] = character;
        if (columns == 2) cells[column_ + 1] = "\t";
        column_ += columns;
        if (column_ == width_) {
            column_ = width_ - 1;
            pending_ = true;
        }
    }

    std::size_t width_;
    std::size_t (*columns_of_)(char32_t);
    std::vector<Row> rows_;
    std::size_t row_ = 0;
    std::size_t column_ = 0;
    bool pending_ = false;
    bool after_joiner_ = false;
};

}  // namespace sigillo::testing
