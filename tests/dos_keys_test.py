#!/usr/bin/python3
"""The DOS build at DOSBox's own console, which redirected input cannot reach: there each answer
is one key read by DOS, without Enter, and the phrase is typed into DOS's line input. DOSBox runs
on a virtual X display (Xvfb), where xdotool types the keys; standard output goes to files, each
compared, CR LF aside, with what the program for this system writes for the same keys.

Usage: dos_keys_test.py SIGILLO.COM SIGILLO DOSBOX XVFB XDOTOOL
It checks that
 - an answer is one key, s or S, taken without Enter and echoed;
 - an arrow answers no, echoing nothing, and its scan code answers nothing after it: the next
   run's first key is its own;
 - the phrase typed at the console is read up to Enter.
Keys typed before DOSBox's window takes them are lost, so they are typed once the window is
there and the batch file has begun, into the keyboard's buffer, which DOS reads from as the
program asks.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import dosbox

DOS_PROGRAM, SIGILLO, DOSBOX, XVFB, XDOTOOL = sys.argv[1:6]
DEADLINE = 60  # seconds for each wait

PROMPT = b"\nFrase del sigillo ? : "

# Each run: its command line, the xdotool commands that type its keys, and the input that gives
# this system's program the same answers.
RUNS = [
    (["--seed", "1", "ciao", "mondo"], [["key", "s", "Right"]], b"s"),
    (["--seed", "1", "abc"], [["key", "S", "n"]], b"Sn"),
    (["--seed", "1"], [["type", "ciao mondo"], ["key", "Return", "n"]], b"ciao mondo\nn"),
]

def wait_for(path, what):
    end = time.monotonic() + DEADLINE
    while not os.path.exists(path):
        if time.monotonic() > end:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.1)


class DosKeys(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.scratch)
        lines = ["@ECHO OFF", "MD READY"]
        lines += [f"SIGILLO.COM {' '.join(args)} >OUT{i}.TXT" for i, (args, _, _) in enumerate(RUNS)]
        lines += ["MD DONE", "exit"]
        self.drive, home, command = dosbox.prepare(self.scratch, DOS_PROGRAM, lines, DOSBOX, 120)

        # A display of its own, on the first free number, kept across its clients.
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen([XVFB, "-displayfd", str(write_end), "-noreset", "-nolisten", "tcp",
                                 "-screen", "0", "800x600x24"], pass_fds=[write_end],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        self.addCleanup(xvfb.wait)
        self.addCleanup(xvfb.kill)
        with os.fdopen(read_end) as f:
            display = ":" + f.readline().strip()
        self.env = dict(os.environ, DISPLAY=display, HOME=home, SDL_AUDIODRIVER="dummy")
        self.dosbox = subprocess.Popen(command, env=self.env, stdin=subprocess.DEVNULL,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(self.dosbox.wait)
        self.addCleanup(self.dosbox.kill)

    def xdotool(self, *args):
        return subprocess.run(["timeout", str(DEADLINE), XDOTOOL, *args], env=self.env,
                              capture_output=True, text=True, check=True).stdout

    def test_keys(self):
        wait_for(os.path.join(self.drive, "READY"), "the batch file")
        window = self.xdotool("search", "--sync", "--class", "dosbox").split()[0]
        self.xdotool("windowfocus", "--sync", window)
        for _, typing, _ in RUNS:
            for command, *keys in typing:
                self.xdotool(command, "--delay", "100", *keys)
        wait_for(os.path.join(self.drive, "DONE"), "the runs to end")
        self.dosbox.wait(timeout=DEADLINE)

        for i, (args, _, answers) in enumerate(RUNS):
            with self.subTest(" ".join(args)):
                with open(os.path.join(self.drive, f"OUT{i}.TXT"), "rb") as f:
                    out = f.read()
                self.assertNotIn(b"\n", out.replace(b"\r\n", b""))
                expected = subprocess.run([SIGILLO, *args], input=answers, capture_output=True,
                                          check=True).stdout
                if expected.startswith(PROMPT):
                    # DOS echoes the typed line with its CR where output goes; the program
                    # then ends the line.
                    line = answers[:answers.index(b"\n")]
                    expected = PROMPT + line + b"\r\n" + expected[len(PROMPT):]
                self.assertEqual(out.replace(b"\r\n", b"\n"), expected)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
