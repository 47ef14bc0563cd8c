#!/usr/bin/env python3
"""Writes char_width_table.h, the columns a terminal gives each character, from the Unicode
Character Database that Debian's unicode-data package installs:

    python3 console/char_width_table.py /usr/share/unicode > console/char_width_table.h

Two columns: East_Asian_Width Wide or Fullwidth, with the defaults the data gives unassigned
code points, and Extended_Pictographic characters whose default presentation is emoji.
No column: nonspacing and enclosing marks (Mn, Me), format characters (Cf) and the line and
paragraph separators (Zl, Zp), which terminals do not show, and the Hangul medial vowels and
final consonants (jungseong, jongseong), which join the letter before them. But the soft hyphen
and the prepended concatenation marks are format characters that terminals show in a column.
Zero wins over two. Every other character takes one column."""

import sys
from pathlib import Path

from unicode_data import changes_of, code_points_of, print_rows, read, version_of


def main():
    ucd = Path(sys.argv[1])
    version = version_of(ucd, "EastAsianWidth.txt")
    width = {}
    for c, _ in code_points_of(ucd / "extracted/DerivedEastAsianWidth.txt",
                               {"W", "F", "Wide", "Fullwidth"}, defaults=True):
        width[c] = 2
    pictographic = {c for c, _ in code_points_of(ucd / "emoji/emoji-data.txt",
                                                 {"Extended_Pictographic"})}
    for c, _ in code_points_of(ucd / "emoji/emoji-data.txt", {"Emoji_Presentation"}):
        if c in pictographic:
            width[c] = 2

    shown = {0x00AD}
    shown.update(c for c, _ in code_points_of(ucd / "PropList.txt",
                                              {"Prepended_Concatenation_Mark"}))
    first_of_span = None
    for line in read(ucd / "UnicodeData.txt").splitlines():
        code, name, category = line.split(";")[:3]
        c = int(code, 16)
        if name.endswith(", First>"):
            first_of_span = c
            continue
        span = range(first_of_span if name.endswith(", Last>") else c, c + 1)
        first_of_span = None
        hangul_joining = name.startswith(("HANGUL JUNGSEONG", "HANGUL JONGSEONG"))
        if (category in {"Mn", "Me", "Cf", "Zl", "Zp"} or hangul_joining) and c not in shown:
            width.update((s, 0) for s in span)

    # Where the columns change: from each first code point on, up to the next change.
    changes = changes_of(width, 1)

    print("// Made by char_width_table.py from the Unicode Character Database; do not edit.")
    print("#pragma once\n")
    print("#include <array>")
    print("#include <string_view>\n")
    print('#include "console/char_width.h"\n')
    print("namespace sigillo {\n")
    print(f'inline constexpr std::string_view unicode_version = "{version}";\n')
    print("// Where the columns change, in order: from each first code point on, up to the next.")
    print("// clang-format off")
    print(f"inline constexpr std::array<WidthChange, {len(changes)}> width_changes = {{{{")
    print_rows([f"{{0x{first:05X}, {columns}}}" for first, columns in changes], 6)
    print("}};")
    print("// clang-format on\n")
    print("}  // namespace sigillo")


if __name__ == "__main__":
    main()
