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

import re
import sys
from pathlib import Path


def ranges_of(path, wanted):
    """The code point ranges of a property file whose value is in `wanted`."""
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        missing = re.match(r"#\s*@missing:\s*([0-9A-F.]+)\s*;\s*(\w+)", line)
        fields = missing.groups() if missing else line.split("#")[0].split(";")
        if len(fields) < 2 or fields[1].strip() not in wanted:
            continue
        first, _, last = fields[0].strip().partition("..")
        yield int(first, 16), int(last or first, 16)


def main():
    ucd = Path(sys.argv[1])
    version = re.search(r"EastAsianWidth-([\d.]+)\.txt",
                        (ucd / "EastAsianWidth.txt").read_text(encoding="utf-8")).group(1)
    width = {}

    def put(spans, columns):
        for first, last in spans:
            for c in range(first, last + 1):
                width[c] = columns

    put(ranges_of(ucd / "extracted/DerivedEastAsianWidth.txt", {"W", "F", "Wide", "Fullwidth"}), 2)
    pictographic = set()
    for first, last in ranges_of(ucd / "emoji/emoji-data.txt", {"Extended_Pictographic"}):
        pictographic.update(range(first, last + 1))
    put(((c, c) for first, last in ranges_of(ucd / "emoji/emoji-data.txt",
                                             {"Emoji_Presentation"})
         for c in range(first, last + 1) if c in pictographic), 2)

    shown = {0x00AD}
    for first, last in ranges_of(ucd / "PropList.txt", {"Prepended_Concatenation_Mark"}):
        shown.update(range(first, last + 1))
    first_of_span = None
    for line in (ucd / "UnicodeData.txt").read_text(encoding="utf-8").splitlines():
        code, name, category = line.split(";")[:3]
        c = int(code, 16)
        if name.endswith(", First>"):
            first_of_span = c
            continue
        span = range(first_of_span if name.endswith(", Last>") else c, c + 1)
        first_of_span = None
        hangul_joining = name.startswith(("HANGUL JUNGSEONG", "HANGUL JONGSEONG"))
        if (category in {"Mn", "Me", "Cf", "Zl", "Zp"} or hangul_joining) and c not in shown:
            put(((s, s) for s in span), 0)

    # Where the columns change: from each first code point on, up to the next change.
    changes = []
    previous = 1
    for c in sorted(set(width) | {c + 1 for c in width}):
        if width.get(c, 1) != previous:
            previous = width.get(c, 1)
            changes.append((c, previous))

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
    for i in range(0, len(changes), 6):
        row = ", ".join(f"{{0x{first:05X}, {columns}}}" for first, columns in changes[i:i + 6])
        print(f"    {row},")
    print("}};")
    print("// clang-format on\n")
    print("}  // namespace sigillo")


if __name__ == "__main__":
    main()
