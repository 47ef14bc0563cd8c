#!/usr/bin/env python3
"""Writes grapheme_table.h, the property of each character that the boundaries of extended
grapheme clusters are found by, from the Unicode Character Database that Debian's unicode-data
package installs:

    python3 console/grapheme_table.py /usr/share/unicode > console/grapheme_table.h

Each character takes its Grapheme_Cluster_Break value from auxiliary/GraphemeBreakProperty.txt,
or Extended_Pictographic from emoji/emoji-data.txt, the two being disjoint; every other character
is Other. The Hangul syllables, which alternate between LV and LVT every few code points, are
written as one range of LV: the code tells an LVT by its index, as Unicode's own arithmetic for
the syllables does, and this script checks that the data agrees.

The database must be of the version that the table of widths is made from, char_width_table.h
says which.

Why a table of its own rather than a Unicode library: the clusters serve only the line editor,
which only the Linux program links (the Windows console edits its own line, and DOS and the page
read whole lines), so DOS's 64 KiB and the page's download carry none of it either way. In the
Linux program the table is about a thousand changes of 32 bits, 4 KB, and its code 2 KB more:
two pages more in the piped series' peak memory. A general library holds every property of every
character, for normalization and case too: over 300 KB as a shared library, and a dependency
more for each platform, for the two properties that cluster boundaries need."""

import re
import sys
from pathlib import Path

# The values, in the order of the enumeration that the header declares.
VALUES = ["Other", "CR", "LF", "Control", "Extend", "ZWJ", "Regional_Indicator", "Prepend",
          "SpacingMark", "L", "V", "T", "LV", "LVT", "Extended_Pictographic"]
NAMES = ["other", "cr", "lf", "control", "extend", "zwj", "regional", "prepend",
         "spacing_mark", "l", "v", "t", "lv", "lvt", "pictographic"]
HANGUL_FIRST, HANGUL_LAST, HANGUL_FINALS = 0xAC00, 0xD7A3, 28


def values_of(path, wanted=None):
    """Each code point of a property file, with its value; only those in `wanted` if given."""
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        fields = line.split("#")[0].split(";")
        if len(fields) < 2 or (wanted and fields[1].strip() not in wanted):
            continue
        first, _, last = fields[0].strip().partition("..")
        for c in range(int(first, 16), int(last or first, 16) + 1):
            yield c, fields[1].strip()


def main():
    ucd = Path(sys.argv[1])
    version = re.search(r"GraphemeBreakProperty-([\d.]+)\.txt",
                        (ucd / "auxiliary/GraphemeBreakProperty.txt").read_text(
                            encoding="utf-8")).group(1)
    value = dict(values_of(ucd / "auxiliary/GraphemeBreakProperty.txt"))
    for c, pictographic in values_of(ucd / "emoji/emoji-data.txt", {"Extended_Pictographic"}):
        assert c not in value, f"U+{c:04X} is Extended_Pictographic and {value[c]}"
        value[c] = pictographic
    # grapheme.cpp takes U+FE0F to show as emoji only the pictographs and the keycaps' bases.
    keycap_bases = {ord(c) for c in "#*0123456789"}
    variations = (ucd / "emoji/emoji-variation-sequences.txt").read_text(encoding="utf-8")
    for line in variations.splitlines():
        sequence = line.split("#")[0].split(";")[0].split()
        if sequence and sequence[1] == "FE0F":
            c = int(sequence[0], 16)
            assert value.get(c) == "Extended_Pictographic" or c in keycap_bases, f"U+{c:04X}"
    for c in range(HANGUL_FIRST, HANGUL_LAST + 1):
        final = (c - HANGUL_FIRST) % HANGUL_FINALS != 0
        assert value[c] == ("LVT" if final else "LV"), f"U+{c:04X} is {value[c]}"
        value[c] = "LV"

    # Where the value changes: from each first code point on, up to the next change.
    changes = []
    previous = "Other"
    for c in sorted(set(value) | {c + 1 for c in value}):
        if value.get(c, "Other") != previous:
            previous = value.get(c, "Other")
            changes.append((c, VALUES.index(previous)))

    print("// Made by grapheme_table.py from the Unicode Character Database; do not edit. Why a table")
    print("// of its own, and what it costs each platform: grapheme_table.py says.")
    print("#pragma once\n")
    print("#include <array>")
    print("#include <cstdint>")
    print("#include <string_view>\n")
    print("namespace sigillo::grapheme_break {\n")
    print("// clang-format off")
    print(f'inline constexpr std::string_view unicode_version = "{version}";\n')
    print("// A character's Grapheme_Cluster_Break, or Extended_Pictographic.")
    print("enum Value : std::uint8_t {")
    print("    " + ", ".join(NAMES[:9]) + ",")
    print("    " + ", ".join(NAMES[9:]) + ",")
    print("};\n")
    print("// An entry: from `first` on, up to the next entry, characters are `value`.")
    print("constexpr std::uint32_t change(char32_t first, Value value) {")
    print("    return static_cast<std::uint32_t>(first) << 4 | value;")
    print("}\n")
    print("// Where the value changes, in order; before the first entry, characters are Other.")
    print("// Every Hangul syllable is written as LV: those with a final consonant are LVT.")
    print(f"inline constexpr std::array<std::uint32_t, {len(changes)}> changes = {{")
    for i in range(0, len(changes), 3):
        row = ", ".join(f"change(0x{first:05X}, {NAMES[v]})" for first, v in changes[i:i + 3])
        print(f"    {row},")
    print("};")
    print("// clang-format on\n")
    print("}  // namespace sigillo::grapheme_break")


if __name__ == "__main__":
    main()
