#!/usr/bin/python3
"""The DOS build under headless DOSBox: a table of runs with standard input and output redirected
to files, each compared byte for byte with what the program for this system writes for the same
input and command line, CR LF aside, and with its exit status.

Usage: dos_test.py SIGILLO.COM SIGILLO DOSBOX
All runs go in one start of DOSBox, from one batch file. DOSBox itself always ends with status 0,
so the batch file leaves each run's status behind as folders, made by IF ERRORLEVEL. A run that
hangs is ended by timeout; its output then never reaches the host, since DOS writes a file out
only when it is closed.
"""

import os
import pathlib
import shutil
import string
import subprocess
import sys
import tempfile
import unittest

import dosbox

DOS_PROGRAM, SIGILLO, DOSBOX = sys.argv[1:4]

# The statuses that the batch file tells apart: 0, 1, 2, 3 to 254, and 255.
THRESHOLDS = (1, 2, 3, 255)

ALNUM = string.ascii_lowercase + string.digits

# The DOS build's help: without the drawing, which it lacks, and with DOS's own editing keys.
HELP = (pathlib.Path(__file__).parent / "golden" / "help-dos.txt").read_bytes()


def case(name, args, given, expect="same", ref=None):
    """A run: the command line's words, standard input's bytes, and what the DOS build must
    write: "same" as this system's program, given `ref` as its input where that differs (the
    same text in UTF-8), "437" as this system's program's text in code page 437, DOSBox's, "help"
    as the DOS build's own help (golden/help-dos.txt), or "usage": nothing, with status 2."""
    return {"name": name, "args": args, "input": given, "expect": expect,
            "ref": given if ref is None else ref}


CASES = [
    case("no", ["--seed", "1"], b"ciao mondo\nn"),
    case("s and S go on, another key ends", ["--seed", "1"], b"ciao mondo\nsSsx"),
    case("the first anagrams of abc", ["-s1"], b"abc\nSssn"),
    case("a negative seed", ["--seed=-1"], b"ciao mondo\nssn"),
    case("Enter answers no", ["-s", "4"], b"abc\ns\r"),
    case("a byte of the code page", ["-s", "4"], b"abc\ns\x8a"),
    case("NUL", ["-s", "4"], b"abc\ns\x00"),
    case("end of input at the phrase", ["--seed", "2"], b""),
    case("end of input at the anagram question", ["--seed", "2"], b"ciao mondo\n"),
    case("end of input in the series", ["--seed", "2"], b"ciao mondo\nsss"),
    case("a last line without its line end", ["--seed", "2"], b"ciao mondo"),
    case("empty phrase", ["--seed", "3"], b"\nssn"),
    case("the phrase is cut at 255", ["--seed", "3"], b"a" * 255 + b"bcd\nsn"),
    case("a line longer than the input buffer", ["--seed", "3"],
         b"xy" * 2000 + b"z\nsn"),
    case("a NUL ends what is kept of the phrase", ["--seed", "3"], b"ab\x00cd\nsn"),
    case("every letter and digit, many anagrams", ["--seed", "5"],
         ALNUM.upper().encode() + b"\n" + b"s" * 150 + b"n"),
    case("the phrase from the command line", ["--seed", "7", "ciao", "mondo"], b"sSn"),
    case("the phrase after --", ["-s", "7", "--", "-x", "y"], b"n"),
    case("accented letters of code page 437", ["-a", "-s", "1"],
         b"perch\x82 \x8a gi\x85 pi\x97\nsn",
         ref="perché è già più\nsn".encode()),
    case("help", ["--help"], b"", expect="help"),
    case("help, shortened", ["--he"], b"", expect="help"),
    case("version", ["-V"], b"", expect="437"),
    case("unknown option", ["--bogus"], b"n"),
    case("bad seed", ["--seed", "x"], b"n"),
    case("missing seed", ["--seed"], b"n"),
    case("no drawing on DOS", ["--draw"], b"n", expect="usage"),
    case("no svg on DOS", ["--svg", "OUT"], b"n", expect="usage"),
]


def batch(cases):
    """RUN.BAT's lines: each run with its files, then its status as folders; DONE once all have
    run."""
    lines = ["@ECHO OFF"]
    for i, c in enumerate(cases):
        lines.append(f"SIGILLO.COM {' '.join(c['args'])} <IN{i:02}.TXT >OUT{i:02}.TXT")
        # Not ECHO with a redirection: DOSBox opens the file even when the IF fails.
        lines += [f"IF ERRORLEVEL {t} MD S{i:02}_{t}" for t in THRESHOLDS]
    return lines + ["MD DONE", "exit"]


def status_of(drive, i):
    return max([0] + [t for t in THRESHOLDS if os.path.isdir(os.path.join(drive, f"S{i:02}_{t}"))])


class DosTranscripts(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp()
        drive, home, command = dosbox.prepare(cls.scratch, DOS_PROGRAM, batch(CASES), DOSBOX, 120)
        for i, c in enumerate(CASES):
            with open(os.path.join(drive, f"IN{i:02}.TXT"), "wb") as f:
                f.write(c["input"])
        env = dict(os.environ, HOME=home, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        subprocess.run(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
        cls.drive = drive

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch)

    def test_runs(self):
        self.assertTrue(os.path.isdir(os.path.join(self.drive, "DONE")),
                        "DOSBox did not get through the batch file")
        for i, c in enumerate(CASES):
            with self.subTest(c["name"]):
                with open(os.path.join(self.drive, f"OUT{i:02}.TXT"), "rb") as f:
                    out = f.read()
                status = status_of(self.drive, i)
                # Every line end is CR LF: none is a bare LF, none is lost.
                self.assertNotIn(b"\n", out.replace(b"\r\n", b""))
                out = out.replace(b"\r\n", b"\n")
                if c["expect"] == "usage":
                    self.assertEqual((out, status), (b"", 2))
                    continue
                ref = subprocess.run([SIGILLO] + c["args"], input=c["ref"],
                                     capture_output=True, check=False)
                expected = ref.stdout
                if c["expect"] == "437":
                    expected = expected.decode("utf-8").encode("cp437")
                if c["expect"] == "help":
                    expected = HELP
                self.assertEqual(out, expected)
                self.assertEqual(status, ref.returncode)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
