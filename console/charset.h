#pragma once
// How the bytes a console reads spell the letters beyond ASCII.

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

}  // namespace sigillo
