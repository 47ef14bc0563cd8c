#!/usr/bin/env python3
"""How long SIGILLO.COM takes for a series under headless DOSBox, at the fixed cycles the DOS
tests use: a series of ANAGRAMS anagrams, redirected from and to files, less a run that answers
no at once, so that DOSBox's own start is left out. Each figure is the median of RUNS runs,
taken in turn when several programs are given.

    bench/dos_series.py build-dos/SIGILLO.COM [other SIGILLO.COM ...]
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
import dosbox  # noqa: E402

RUNS = int(os.environ.get("RUNS", "5"))
ANAGRAMS = int(os.environ.get("ANAGRAMS", "2000"))
PHRASES = {36: "the quick brown fox jumps over the lazy dog 0123456789", 10: "abcdefghij"}


def seconds(program, input_bytes):
    """Wall-clock seconds of one DOSBox run of `program` on `input_bytes`."""
    with tempfile.TemporaryDirectory() as scratch:
        drive, home, command = dosbox.prepare(
            scratch, program, ["SIGILLO --seed 7 < IN.TXT > OUT.TXT", "exit"], "dosbox", 300)
        with open(os.path.join(drive, "IN.TXT"), "wb") as f:
            f.write(input_bytes)
        env = dict(os.environ, HOME=home, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        start = time.monotonic()
        subprocess.run(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
        taken = time.monotonic() - start
        with open(os.path.join(drive, "OUT.TXT"), "rb") as f:
            if f.read().count(b"Possibilita'") != (ANAGRAMS if input_bytes.count(b"s") else 0):
                sys.exit(f"dos_series.py: {program} did not write the whole series")
        return taken


def main():
    programs = sys.argv[1:]
    if not programs:
        sys.exit(__doc__)
    inputs = {"no": b"abc\r\nn"}
    for letters, phrase in PHRASES.items():
        inputs[letters] = phrase.encode() + b"\r\n" + b"s" * ANAGRAMS + b"n"
    taken = {(p, i): [] for p in programs for i in inputs}
    for _ in range(RUNS):
        for p in programs:
            for i, data in inputs.items():
                taken[(p, i)].append(seconds(p, data))
    print(f"DOSBox, {ANAGRAMS} anagrams, beyond a run that answers no, medians of {RUNS} runs")
    for p in programs:
        start = statistics.median(taken[(p, "no")])
        series = ", ".join(f"{letters} letters {statistics.median(taken[(p, letters)]) - start:.2f} s"
                           for letters in PHRASES)
        print(f"{p}: {series}")


if __name__ == "__main__":
    main()
