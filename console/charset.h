#pragma once
// How the bytes a console reads and shows spell the letters beyond ASCII: the characters of its
// code page, the Latin letters that fold to A-Z, the program's own texts as the console shows
// them, and names from outside made safe to show.

#include <string>
#include <string_view>

namespace sigillo {

enum class Charset {
    utf8,
    cp437,   // DOS's and the Windows console's in the United States
    cp850,   // theirs in western Europe, Italy among it
    cp1252,  // Windows' own for western Europe, whose letters from 0xC0 up are Latin-1's
    other,   // any other: no letter beyond ASCII is known
};

// The charset of a code page, by the number that DOS and Windows give it.
constexpr Charset charset_of_code_page(unsigned number) {
    switch (number) {
        case 65001:
            return Charset::utf8;
        case 437:
            return Charset::cp437;
        case 850:
            return Charset::cp850;
        case 1252:
            return Charset::cp1252;
        default:
            return Charset::other;
    }
}

// The character that the byte `b` from 0x80 up stands for in the code page of `charset`; 0 where
// the page leaves it undefined, and for UTF-8 and an unknown page, where one byte is no letter.
char32_t code_page_char(Charset charset, unsigned char b);

// The letter A-Z or a-z that the full canonical decomposition of `c`, a character beyond ASCII,
// begins with, by Unicode's data (charset_table.py): o with a double acute as o, the capital
// A with a ring as A. 0 for every other character, such as l with a stroke, which has none.
char latin_base(char32_t c);

// `text`, the program's own and in UTF-8, as a console of `charset` shows it: as it is in UTF-8;
// in a code page, each character as the page's byte, or where the page has none, an accented
// letter as its base letter and an apostrophe (e' for e with a grave) and any other as '?'.
std::string in_charset(std::string_view text, Charset charset);

// A name from outside (an argument, a folder, a file) as it may be shown on a console of
// `charset`, where no byte of it can move the cursor or change the terminal: its printable
// characters as they are, accented letters included, and each control byte, and in UTF-8 each
// byte of an 8-bit control or of no valid character, as \t, \n, \r or \xHH (two hex digits).
std::string visible_name(std::string_view name, Charset charset);

}  // namespace sigillo
