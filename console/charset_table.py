#!/usr/bin/env python3
"""Writes charset_table.h, the Latin letters that fold to a letter A-Z and the characters of the
code pages, from the Unicode Character Database that Debian's unicode-data package installs and
the code pages that Python knows:

    python3 console/charset_table.py /usr/share/unicode > console/charset_table.h

A character beyond ASCII folds to the letter A-Z or a-z that its full canonical decomposition
begins with: each code point of the decomposition that UnicodeData.txt gives is decomposed in
turn, and the first of the whole is taken. Compatibility decompositions (those with a <tag>)
are not followed. So o with a double acute folds to o, and the capital A with a ring and an
acute to A; l with a stroke and o with a stroke have no decomposition, and fold to nothing.

Code pages 437, 850 and 1252: the character of each byte from 0x80 up, 0 where the page has
none."""

import re
import sys
from pathlib import Path

CODE_PAGES = (("cp437", "437"), ("cp850", "850"), ("cp1252", "1252"))


def decompositions(path):
    """The canonical decomposition of each code point that has one."""
    found = {}
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        fields = line.split(";")
        if fields[5] and not fields[5].startswith("<"):
            found[int(fields[0], 16)] = [int(c, 16) for c in fields[5].split()]
    return found


def first_of_full(c, canonical):
    """The first code point of the full canonical decomposition of `c`."""
    while c in canonical:
        c = canonical[c][0]
    return c


def runs_of(codes):
    """The code points in `codes` as runs of consecutive ones: (first, count)."""
    runs = []
    for c in sorted(codes):
        if runs and runs[-1][0] + runs[-1][1] == c:
            runs[-1][1] += 1
        else:
            runs.append([c, 1])
    return runs


def code_page(name):
    """The characters of bytes 0x80-0xFF in the code page, 0 for a byte it leaves undefined."""
    chars = []
    for b in range(0x80, 0x100):
        try:
            chars.append(ord(bytes([b]).decode(name)))
        except UnicodeDecodeError:
            chars.append(0)
    return chars


def main():
    ucd = Path(sys.argv[1])
    version = re.search(r"DerivedNormalizationProps-([\d.]+)\.txt",
                        (ucd / "DerivedNormalizationProps.txt").read_text(
                            encoding="utf-8")).group(1)
    canonical = decompositions(ucd / "UnicodeData.txt")
    folds = {}
    for c in canonical:
        base = first_of_full(c, canonical)
        if c >= 0x80 and chr(base) in "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz":
            folds[c] = chr(base)
    if max(folds) > 0xFFFF:
        sys.exit("charset_table.py: a letter past U+FFFF folds; FoldRun holds 16 bits")
    runs = runs_of(folds)
    letters = "".join(folds[c] for c in sorted(folds))

    print("// Made by charset_table.py from the Unicode Character Database and the code pages;")
    print("// do not edit.")
    print("#pragma once\n")
    print("#include <array>")
    print("#include <cstdint>")
    print("#include <string_view>\n")
    print("namespace sigillo {\n")
    print(f'inline constexpr std::string_view charset_unicode_version = "{version}";\n')
    print("// The characters that fold, as runs of consecutive code points, in order: each from")
    print("// `first` on, `count` of them, whose letters stand in fold_letters from `at` on.")
    print("struct FoldRun {")
    print("    char16_t first;")
    print("    std::uint16_t count;")
    print("    std::uint16_t at;")
    print("};\n")
    print("// clang-format off")
    print(f"inline constexpr std::array<FoldRun, {len(runs)}> fold_runs = {{{{")
    at = 0
    for i in range(0, len(runs), 4):
        row = []
        for first, count in runs[i:i + 4]:
            row.append(f"{{0x{first:04X}, {count}, {at}}}")
            at += count
        print(f"    {', '.join(row)},")
    print("}};\n")
    print("// The letter each character folds to, run after run.")
    print("inline constexpr std::string_view fold_letters =")
    for i in range(0, len(letters), 64):
        print(f'    "{letters[i:i + 64]}"' + (";" if i + 64 >= len(letters) else ""))
    for codec, number in CODE_PAGES:
        chars = code_page(codec)
        print(f"\n// The characters of code page {number} from 0x80 up; 0 for a byte it leaves"
              " undefined.")
        print(f"inline constexpr std::array<char16_t, 128> cp{number}_chars = {{")
        for i in range(0, 128, 8):
            print("    " + " ".join(f"0x{c:04X}," for c in chars[i:i + 8]))
        print("};")
    print("// clang-format on\n")
    print("}  // namespace sigillo")


if __name__ == "__main__":
    main()
