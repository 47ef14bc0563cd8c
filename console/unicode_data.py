"""What the scripts that make tables from the Unicode Character Database share: its files read,
the version they are of, their property ranges, where a property changes, and the rows of a C++
initializer. Each script imports it from beside itself."""

import re
from pathlib import Path


def read(path):
    """A file of the database, as text."""
    return Path(path).read_text(encoding="utf-8")


def version_of(ucd, name):
    """The version that the file `name` of the database `ucd` gives in its own name, which its
    first line holds (EastAsianWidth-15.0.0.txt)."""
    stem = re.escape(Path(name).stem)
    return re.search(rf"{stem}-([\d.]+)\.txt", read(Path(ucd) / name)).group(1)


def ranges_of(path, wanted=None, defaults=False):
    """The code point ranges of a property file, as (first, last, value), only those whose value
    is in `wanted` if given; with `defaults`, also those that its @missing lines give the code
    points it does not list."""
    for line in read(path).splitlines():
        missing = defaults and re.match(r"#\s*@missing:\s*([0-9A-F.]+)\s*;\s*(\w+)", line)
        fields = missing.groups() if missing else line.split("#")[0].split(";")
        if len(fields) < 2 or (wanted and fields[1].strip() not in wanted):
            continue
        first, _, last = fields[0].strip().partition("..")
        yield int(first, 16), int(last or first, 16), fields[1].strip()


def code_points_of(path, wanted=None, defaults=False):
    """Each code point of ranges_of's ranges, with its value."""
    for first, last, value in ranges_of(path, wanted, defaults):
        for c in range(first, last + 1):
            yield c, value


def changes_of(values, default):
    """Where the value of a property, given for some code points and `default` for the rest,
    changes: (first, value) in order, each from `first` on up to the next."""
    changes = []
    previous = default
    for c in sorted(set(values) | {c + 1 for c in values}):
        if values.get(c, default) != previous:
            previous = values.get(c, default)
            changes.append((c, previous))
    return changes


def print_rows(entries, per_row):
    """The entries of an initializer, `per_row` to a line, each followed by a comma."""
    for i in range(0, len(entries), per_row):
        print("    " + ", ".join(entries[i:i + per_row]) + ",")
