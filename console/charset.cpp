/*
 * Converts between a console's bytes and Unicode, and makes text fit to show there. One lookup
 * hands out the upper half of a code page as a table, empty for UTF-8 and unknown pages; reading a
 * byte indexes that table, while writing a character searches it backwards. Text in UTF-8 is
 * decoded one character at a time, and what the page lacks falls back to a base letter or an
 * escape.
 */
#include "console/charset.h"

#include <algorithm>
#include <array>
#include <span>

#include "console/charset_table.h"
#include "console/utf8.h"

namespace sigillo {

namespace {

// The characters of the code page from 0x80 up, or none for UTF-8 and an unknown page.
std::span<const char16_t> high_half(Charset charset) {
    switch (charset) {
        case Charset::cp437:
            return cp437_chars;
        case Charset::cp850:
            return cp850_chars;
        case Charset::cp1252:
            return cp1252_chars;
        case Charset::utf8:
        case Charset::other:
            break;
    }
    return {};
}

void append_escape(std::string& out, unsigned char b) {
    switch (b) {
        case '\t':
            out += "\\t";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        default:
            break;
    }
    constexpr std::string_view hex = "0123456789abcdef";
    out += "\\x";
    // The high four bits come first: 0x1B gives hex[1] and hex[11], so \x1b.
    out += hex[b >> 4];
    out += hex[b & 0xF];
}

}  // namespace

char32_t code_page_char(Charset charset, unsigned char b) {
    const std::span<const char16_t> high = high_half(charset);
    return b >= 0x80 && !high.empty() ? high[b - 0x80u] : 0;
}

char latin_base(char32_t c) {
    // The last run that begins at or before c.
    const auto after =
        std::upper_bound(fold_runs.begin(), fold_runs.end(), c,
                         [](char32_t code, const FoldRun& run) { return code < run.first; });
    if (after == fold_runs.begin()) return 0;
    const FoldRun& run = *(after - 1);
    // The search ensures c is not below run.first, so the subtraction cannot wrap. A run of 6 from
    // 0xC0 ends at 0xC5; 0xC6 then gives 6, not below the count, and so 0.
    return c - run.first < run.count ? fold_letters[run.at + (c - run.first)] : 0;
}

std::string in_charset(std::string_view text, Charset charset) {
    if (charset == Charset::utf8) return std::string(text);
    const std::span<const char16_t> high = high_half(charset);
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Utf8Char c = decode_utf8(text);
        // A failed decode has length 0; dropping one byte even then keeps the loop moving.
        text.remove_prefix(std::max<std::size_t>(c.length, 1));
        if (c.length == 1) {
            out += static_cast<char>(c.code);
            continue;
        }
        // The position found gives the byte: index 2 becomes 0x82. With an empty table nothing is
        // found, so an unknown page goes on to the base letter.
        const auto byte = std::find(high.begin(), high.end(), c.code);
        if (c.length > 0 && byte != high.end()) {
            out += static_cast<char>(0x80 + (byte - high.begin()));
        } else if (const char base = c.length > 0 ? latin_base(c.code) : 0; base != 0) {
            out.append({base, '\''});
        } else {
            out += '?';
        }
    }
    return out;
}

std::string visible_name(std::string_view name, Charset charset) {
    std::string out;
    out.reserve(name.size());
    while (!name.empty()) {
        const auto b = static_cast<unsigned char>(name.front());
        std::size_t length = 1;
        // For an unknown page this also settles the bytes from 0x80 up, which pass as they are.
        bool shown = b >= 0x20 && b != 0x7F;
        if (b >= 0x80 && charset == Charset::utf8) {
            const Utf8Char c = decode_utf8(name);
            // U+0080-U+009F are the 8-bit controls, which some terminals obey.
            shown = c.length > 0 && c.code >= 0xA0;
            // A refused character keeps length 1, so its bytes are escaped one by one: U+0085
            // comes out as \xc2\x85.
            if (shown) length = c.length;
        } else if (b >= 0x80 && charset != Charset::other) {
            shown = code_page_char(charset, b) != 0;
        }
        if (shown) {
            out.append(name.substr(0, length));
        } else {
            append_escape(out, b);
        }
        name.remove_prefix(length);
    }
    return out;
}

}  // namespace sigillo
