#!/usr/bin/python3
"""The page in headless Chromium or Firefox, driven as a person would: the phrase typed into
#frase, then one key per answer, or the buttons. Its dialogue must be, byte for byte, what the
console program shows at a terminal for the same phrase, keys and seed, and its glyphs the ones
the program writes with --svg. axe-core (tests/page/node_modules, from npm) audits it as it goes.

Usage: web_test.py [--browser chromium|firefox] SITE_DIR SIGILLO [SHOTS_DIR]
Serves SITE_DIR on 127.0.0.1, and runs SIGILLO, the console program, for the expected texts.
Screenshots after three anagrams, at 360 × 800, 1280 × 800 and 800 × 360 in both colour schemes,
are kept in SHOTS_DIR when it is given (web-360x800-light.png, ...; Firefox's
web-firefox-360x800-light.png, ...).
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

from page_driver import (BROWSERS, Keys, answer_held, answer_times, begin_series, held_growth,
                         serve)

ARGS = sys.argv[1:]
BROWSER = ARGS[1] if ARGS[:1] == ["--browser"] else "chromium"
ARGS = ARGS[2:] if ARGS[:1] == ["--browser"] else ARGS
SITE, SIGILLO = ARGS[0], ARGS[1]
SHOTS = ARGS[2] if len(ARGS) > 2 else None
AXE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "page", "node_modules",
                   "axe-core", "axe.min.js")
PROMPT = "Frase del sigillo ? : "
QUESTION = "(S/N) ? : "
AGAIN = "(s/n) ? : "


def run_sigillo(args, stdin, folder):
    out = subprocess.run([SIGILLO, "--svg", folder] + args, input=stdin.encode(),
                         capture_output=True, check=True).stdout.decode()
    files = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            files[name] = f.read()
    return out, files


def console_transcript(phrase, answers, seed, options=()):
    """What the console program shows at a terminal: its output, with the typed phrase and its
    line end after the prompt (as the page shows it), and its own svg files."""
    with tempfile.TemporaryDirectory() as folder:
        out, files = run_sigillo(["--seed", str(seed), *options], phrase + "\n" + answers,
                                 folder)
    prompt = "\n" + PROMPT
    assert out.startswith(prompt)
    return prompt + phrase + "\n" + out[len(prompt):], files


def anagram_files(files):
    return [name for name in files if not name.startswith("sigillo-forma")]


class PageTest(unittest.TestCase):
    """A browser for the whole class, on one page at a time."""

    @classmethod
    def setUpClass(cls):
        if not os.path.exists(AXE):
            raise FileNotFoundError(AXE + " is missing: npm ci --prefix tests/page")
        cls.page = BROWSERS[BROWSER](SITE)
        cls.origin = cls.page.origin

    @classmethod
    def tearDownClass(cls):
        cls.page.close()

    def setUp(self):
        self.page.viewport(360, 800)

    def open(self, query=""):
        self.page.open(self.origin + "/index.html" + query)
        self.until_shown(PROMPT)

    def js(self, script, *args):
        return self.page.js(script, *args)

    def dialogue(self):
        return self.js("return document.getElementById('dialogo').textContent")

    def until_shown(self, ending):
        self.page.wait(lambda: self.dialogue().endswith(ending), 10,
                       "the dialogue never ended with %r" % ending)

    def type_phrase(self, phrase):
        self.page.find("#frase").send_keys(phrase + Keys.ENTER)
        self.until_shown(QUESTION)

    def key(self, key, then):
        self.page.press(key)
        self.until_shown(then)

    def focused(self):
        return self.js("return document.activeElement.id")

    def to_top_at_rest(self):
        """Scrolls to the page's top once it has stood still for half a second. A scroll key's
        smooth scroll runs on after the key, under load for longer: it would move what is
        clicked next under another element, and cut short the next key's scroll."""
        seen = []

        def still():
            seen.append(self.js("return scrollY"))
            return len(seen) >= 10 and len(set(seen[-10:])) == 1

        self.page.wait(still, 10, "the page never stopped scrolling")
        self.js("scrollTo(0, 0)")

    def figures(self):
        return self.page.find_all("#sigilli figure")

    def axe(self, when):
        """No violation of any rule axe runs by default."""
        if not self.js("return !!window.axe"):
            with open(AXE, encoding="utf-8") as f:
                self.js(f.read())
        violations = self.page.js_async("""
            const done = arguments[0];
            axe.run(document).then((r) => done(r.violations.map(
                (v) => v.id + ": " + v.nodes.map((n) => n.target.join(" ")).join(", "))));""")
        self.assertEqual(violations, [], "axe, " + when)

    def begin_again(self):
        """Ricomincia, confirmed where glyphs would be lost."""
        self.page.find("#ricomincia").click()
        if self.page.find("#conferma").displayed():
            self.page.find("#ricomincia-si").click()
        self.until_shown(PROMPT)

    def answers(self, count, pause_ms=0):
        answer_held(self.page, count, pause_ms)

    def newest_line_in_view(self):
        """Whether the transcript's last character stands inside its box."""
        return self.js("""const d = document.getElementById('dialogo');
            const text = d.lastChild.lastChild, range = document.createRange();
            range.setStart(text, text.length - 1);
            range.setEnd(text, text.length);
            const r = range.getBoundingClientRect(), box = d.getBoundingClientRect();
            return r.height > 0 && r.top >= box.top - 1 && r.bottom <= box.bottom + 1;""")

    def fetched(self, url):
        return self.page.js_async(
            "fetch(arguments[0]).then(r => r.text(), e => 'failed: ' + e).then(arguments[1])",
            url)


class Dialogue(PageTest):
    def test_known_seed_against_the_console_program(self):
        expected, files = console_transcript("ciao mondo", "sSn", 1)
        self.open("?seed=1")
        self.axe("at the start")
        self.type_phrase("ciao mondo")
        self.key("s", AGAIN)
        self.key("S", AGAIN)
        self.axe("after two anagrams")
        self.key("n", "n\n")
        self.assertEqual(self.dialogue(), expected)
        # One glyph per anagram shown, in order, each the program's own, its SVG file's link
        # first, then the PNG's.
        anagrams = anagram_files(files)
        figures = self.figures()
        self.assertEqual(len(figures), len(anagrams))
        for figure, name in zip(figures, anagrams):
            svgs = figure.find_all("svg")
            self.assertEqual(len(svgs), 1)
            # Shown in its own frame, as the file has it.
            self.assertEqual(self.js(
                "return arguments[0].getAttribute('viewBox')", svgs[0]),
                re.search(r'viewBox="([^"]+)"', files[name]).group(1))
            links = figure.find_all("a[download]")
            self.assertEqual([a.attribute("download") for a in links],
                             [name, name[:-len(".svg")] + ".png"])
            self.assertEqual(self.fetched(links[0].property("href")), files[name])
        # Each figure named by its caption, and no two regions or logs named alike.
        names = self.js("""return [...document.querySelectorAll('#sigilli figure'),
            ...document.querySelectorAll('#grande, section[aria-label], [role=log]')]
            .map((e) => e.getAttribute('aria-label'))""")
        self.assertEqual(len(set(names)), len(names), names)
        self.assertEqual(names[:len(anagrams)],
                         ["Possibilita' %d · %s" % (i + 1, n[:-4].split("-", 2)[2])
                          for i, n in enumerate(anagrams)])
        self.assertEqual(self.focused(), "ricomincia")
        self.axe("at the end")
        self.page.viewport(360, 800, "dark")
        self.axe("in the dark scheme")

    def test_any_other_key_on_the_dialogue_is_a_no(self):
        # Each echoed as a terminal shows it: a key that sends no character as nothing, where a
        # pipe echoes each byte as it is.
        expected, _ = console_transcript("abc", "x", 1)
        for key, echo in [(Keys.BACKSPACE, ""), (Keys.DELETE, ""), (Keys.ENTER, "\n"),
                          ("x", "x"), ("N", "N")]:
            with self.subTest(key=repr(key)):
                self.open("?seed=1")
                self.type_phrase("abc")
                self.key(key, ": %s\n" % echo)
                self.assertEqual(self.dialogue(),
                                 expected.replace(QUESTION + "x\n", QUESTION + echo + "\n"))
                self.assertEqual(self.figures(), [])

    def test_keys_that_answer_nothing(self):
        # Each is sent at the question, to the dialogue, which has the focus, and to the page
        # with nothing focused; after it the question still waits, and its key was left to the
        # browser (not prevented): those that scroll or move the focus, and those with Ctrl,
        # Alt or Meta, the function keys and the modifiers alone.
        self.open("?seed=1")
        self.type_phrase("abc")
        self.assertEqual(self.focused(), "dialogo")
        cases = [{"key": "c", "ctrlKey": True}, {"key": "+", "ctrlKey": True},
                 {"key": "f", "metaKey": True}, {"key": "d", "altKey": True},
                 {"key": "F5"}, {"key": "F1"}, {"key": "F12"},
                 {"key": "Shift", "shiftKey": True}, {"key": "Control", "ctrlKey": True},
                 {"key": "Tab"}, {"key": "Tab", "shiftKey": True},
                 {"key": " "}, {"key": " ", "shiftKey": True}, {"key": "PageUp"},
                 {"key": "PageDown"}, {"key": "Home"}, {"key": "End"}, {"key": "ArrowUp"},
                 {"key": "ArrowDown"}, {"key": "ArrowLeft"}, {"key": "ArrowRight"},
                 {"key": "Escape"}]
        for target in ["document.getElementById('dialogo')", "document.body"]:
            for case in cases:
                with self.subTest(target=target, case=case):
                    prevented = self.js("""
                        const e = new KeyboardEvent('keydown', Object.assign(
                            {bubbles: true, cancelable: true}, arguments[0]));
                        %s.dispatchEvent(e);
                        return e.defaultPrevented;""" % target, case)
                    self.assertFalse(prevented)
                    self.assertTrue(self.dialogue().endswith(QUESTION))
        # The real keys too: a copy of the selected dialogue, and Tab, which moves the focus.
        self.js("getSelection().selectAllChildren(document.getElementById('dialogo'))")
        self.page.press(Keys.CONTROL + "c")
        self.page.press(Keys.TAB)
        self.assertNotEqual(self.focused(), "dialogo")
        self.page.press(Keys.SHIFT + Keys.TAB)
        self.assertEqual(self.focused(), "dialogo")
        self.assertTrue(self.dialogue().endswith(QUESTION))
        self.assertFalse(self.page.find("#risposte").property("hidden"))
        # And the dialogue still takes its answer.
        self.key("s", AGAIN)

    def test_scroll_keys_answer_nothing_wherever_the_page_was_clicked(self):
        # Clicked, the glyph, the title or a gallery figure leaves the focus on the page; the
        # keys that scroll it keep doing so, and only another key answers.
        self.open("?seed=1")
        self.type_phrase("ciao mondo")
        self.key("s", AGAIN)
        scroll_keys = [Keys.PAGE_DOWN, Keys.SPACE, Keys.ARROW_DOWN, Keys.END, Keys.ESCAPE,
                       Keys.PAGE_UP, Keys.HOME, Keys.ARROW_UP, Keys.SHIFT + Keys.SPACE]
        for clicked in ["#grande svg", "h1", "#sigilli figure svg", "#dialogo"]:
            with self.subTest(clicked=clicked):
                self.to_top_at_rest()
                self.page.find(clicked).click()
                before = self.dialogue()
                for key in scroll_keys:
                    self.page.press(key)
                self.assertEqual(self.dialogue(), before)
                if clicked != "#dialogo":
                    self.assertIn(self.focused(), ["", None])
        # PageDown scrolls the page, as it would anywhere.
        self.to_top_at_rest()
        self.page.find("h1").click()
        self.page.press(Keys.PAGE_DOWN)
        self.page.wait(lambda: self.js("return scrollY") > 0, 5, "PageDown never scrolled the page")
        # A focused link keeps its keys: a letter there answers nothing.
        link = self.page.find("#grande a[download]")
        self.js("arguments[0].focus()", link)
        self.page.press("x")
        self.assertTrue(self.dialogue().endswith(AGAIN))
        # On the page itself, any other key is the answer.
        self.to_top_at_rest()
        self.page.find("h1").click()
        self.key("s", AGAIN)
        self.assertIn("Possibilita' 2", self.dialogue())

    def tab(self, times):
        for _ in range(times):
            self.page.press(Keys.TAB)

    def test_the_buttons_by_mouse_and_by_keyboard(self):
        expected, _ = console_transcript("luna", "ssn", 7)
        self.open("?seed=7")
        self.type_phrase("luna")
        self.page.find("#si").click()
        self.until_shown(AGAIN)
        self.assertEqual(self.focused(), "dialogo")
        # From the dialogue, Tab goes to Sì, then to No. Enter on a focused Sì is a yes, Space
        # on a focused No a no.
        self.tab(1)
        self.assertEqual(self.focused(), "si")
        self.key(Keys.ENTER, AGAIN)
        self.assertEqual(self.focused(), "dialogo")
        self.tab(2)
        self.assertEqual(self.focused(), "no")
        self.key(Keys.SPACE, "n\n")
        self.assertEqual(self.dialogue(), expected)

    def test_beginning_again_revokes_the_downloads(self):
        self.open("?seed=7")
        self.type_phrase("luna")
        self.page.find("#si").click()
        self.until_shown(AGAIN)
        href = self.figures()[0].find("a[download]").property("href")
        self.assertFalse(self.fetched(href).startswith("failed"))
        self.page.find("#no").click()
        self.until_shown("n\n")
        # The glyphs would be lost, so it asks first; cancelled, nothing is.
        self.page.find("#ricomincia").click()
        self.assertTrue(self.page.find("#conferma").displayed())
        self.assertEqual(self.focused(), "annulla")
        self.page.find("#annulla").click()
        self.assertEqual(len(self.figures()), 1)
        self.assertFalse(self.fetched(href).startswith("failed"))
        self.assertEqual(self.focused(), "ricomincia")
        self.begin_again()
        self.assertEqual(self.dialogue(), "\n" + PROMPT)
        self.assertEqual(self.figures(), [])
        self.assertFalse(self.page.find("#grande").displayed())
        self.assertTrue(self.fetched(href).startswith("failed"))
        self.assertEqual(self.focused(), "frase")

    def test_the_accents_checkbox_is_the_option(self):
        # Off by default; checked while the phrase is asked, the dialogue begins again with what
        # was typed, and the form counts the accented letters as --accenti does.
        phrase = "perch\u00e9 \u00e8 gi\u00e0 pi\u00f9"
        self.open("?seed=2")
        box = self.page.find("#accenti")
        self.assertFalse(box.selected())
        self.page.find("#frase").send_keys(phrase)
        box.click()
        self.until_shown(PROMPT)
        self.assertEqual(self.page.find("#frase").property("value"), phrase)
        self.page.find("#frase").send_keys(Keys.ENTER)
        self.until_shown(QUESTION)
        self.key("s", AGAIN)
        self.key("n", "n\n")
        expected, _ = console_transcript(phrase, "sn", 2, ["--accenti"])
        self.assertIn("Forma semplificata : UAIGHCREP\n", expected)
        self.assertEqual(self.dialogue(), expected)

    def test_space_on_the_checkbox_keeps_the_focus_there(self):
        self.open("?seed=2")
        self.page.find("#frase").send_keys("abc")
        box = self.page.find("#accenti")
        self.js("arguments[0].focus()", box)
        for checked in [True, False]:
            self.page.press(Keys.SPACE)
            self.until_shown(PROMPT)
            self.assertEqual(box.selected(), checked)
            self.assertEqual(self.focused(), "accenti")
        self.assertEqual(self.page.find("#frase").property("value"), "abc")

    def paste(self, text):
        """Pastes text into the focused element by Ctrl+V, as a person would, and waits until
        the page has taken it."""
        self.page.js_async("""const [text, done] = arguments;
            window.pastes = 0;
            // After the page's own listener, which came first.
            document.activeElement.addEventListener('paste', () => ++window.pastes,
                                                    {once: true});
            navigator.clipboard.writeText(text).then(done);""", text)
        self.page.press(Keys.CONTROL + "v")
        self.page.wait(lambda: self.js("return window.pastes") == 1, 5, "nothing pasted")

    def test_the_phrase_is_kept_as_the_terminal_keeps_it(self):
        # At most 255 bytes, said when reached; a typed character that does not fit is refused,
        # and so is all typed after it, until another key ends the run.
        self.open("?seed=1")
        self.page.allow_clipboard()
        frase = self.page.find("#frase")
        limit = self.page.find("#limite")
        self.assertFalse(limit.displayed())
        frase.send_keys("\u00e9" * 127 + "ab")
        self.assertEqual(frase.property("value"), "\u00e9" * 127 + "a")
        self.assertTrue(limit.displayed())
        self.assertIn("255 byte", limit.text)
        frase.send_keys(Keys.BACKSPACE + Keys.BACKSPACE)
        self.assertFalse(limit.displayed())
        frase.send_keys("aa\u00e9a")
        self.assertEqual(frase.property("value"), "\u00e9" * 126 + "aa")
        self.assertTrue(limit.displayed())
        frase.send_keys(Keys.ARROW_LEFT + Keys.ARROW_RIGHT + "a")
        self.assertEqual(frase.property("value"), "\u00e9" * 126 + "aaa")
        # A paste's line ends and tabs are blanks, CR LF one; other controls never enter it;
        # past the limit, nothing after the first character that does not fit.
        for before, pasted, kept, told in [
                ("", "a\tb\u0085c\u0007d\u007f\u001be\u009bf", "a bcdef", False),
                ("", "x\ny\n", "x y ", False), ("", "uno\r\ndue", "uno due", False),
                ("", "a\r\rb\n\r", "a  b  ", False),
                ("", "\u00e9" * 200, "\u00e9" * 127, True),
                ("a" * 253, "\u00e9\u00e9a", "a" * 253 + "\u00e9", True),
                ("a" * 254, "\u00e9a", "a" * 254, True),
                ("a" * 254, "\nz", "a" * 254 + " ", True)]:
            with self.subTest(before=len(before), pasted=pasted):
                self.js("arguments[0].value = arguments[1]", frase, before)
                frase.send_keys(Keys.END)
                self.paste(pasted)
                self.assertEqual(frase.property("value"), kept)
                self.assertEqual(limit.displayed(), told)
                # The paste was a run of its own: what is typed after it fits as ever.
                if len(kept) < 200:
                    frase.send_keys("z")
                    self.assertEqual(frase.property("value"), kept + "z")
        # The transcript is what the terminal shows for the phrase with those blanks.
        self.js("arguments[0].value = ''", frase)
        self.paste("uno\r\ndue\ttre")
        frase.send_keys(Keys.ENTER)
        self.until_shown(QUESTION)
        self.key("n", "n\n")
        self.assertEqual(self.dialogue(), console_transcript("uno due tre", "n", 1)[0])

    def test_the_seed_in_the_address(self):
        # A valid seed is the program's --seed; anything else is told in the page's words, and
        # the clock seeds the dialogue, which begins as always.
        seven, _ = console_transcript("luna", "sn", 7)
        for query, seeded in [("?seed=7", True), ("?seed=%2B7", True), ("?seed=+7", True),
                              ("?seed=0007", True),
                              ("?seed=1%00junk", False), ("?seed=abc", False),
                              ("?seed=", False), ("?seed=32768", False), ("?seed=+-7", False),
                              ("?seed=7.0", False), ("?seed=%207", False)]:
            with self.subTest(query=query):
                for again in [False, True]:
                    if again:
                        self.begin_again()
                    else:
                        self.open(query)
                    error = self.page.find("#errore")
                    if seeded:
                        self.assertFalse(error.displayed())
                    else:
                        self.assertTrue(error.displayed())
                        self.assertIn("da -32768 a 32767", error.text)
                        self.assertNotIn("--help", error.text)
                    self.type_phrase("luna")
                    self.key("s", AGAIN)
                    self.key("n", "n\n")
                    if seeded:
                        self.assertEqual(self.dialogue(), seven)
                    else:
                        self.assertTrue(self.dialogue().startswith("\n" + PROMPT + "luna\n"))

    def test_a_long_series_costs_the_same_at_every_answer(self):
        # The time per answer after 10 and after 5,000 answers: a figure to read, not a limit,
        # which bench/web_budgets.py keeps. The page must still be right after so many.
        self.open("?seed=3")
        self.type_phrase("ciao mondo")
        times = answer_times(self.page)
        print("\ntime per answer: %.2f ms after 10 answers, %.2f ms after 5,000"
              % tuple(times), file=sys.stderr)
        self.assertEqual(len(self.figures()), 5020)
        # No glyph brought a style sheet of its own into the page, which would make every
        # answer restyle them all.
        self.assertLess(self.js("return document.styleSheets.length"), 3)
        letters = self.page.find("#grande .titolo").text
        self.assertEqual(letters.split(" · ")[0], "Possibilita' 5020")
        self.assertTrue(self.dialogue().endswith(
            "Possibilita' 5020\n\n\t%s\n\nAncora %s" % (letters.split(" · ")[1], AGAIN)))


class Layout(PageTest):
    """The newest glyph large and in view, with its caption, links and buttons, at every size."""

    # A phone, a desktop, and short windows: phones on their side, or a desktop at 200%.
    SIZES = [(360, 800), (1280, 800), (800, 360), (844, 390), (640, 360), (568, 320),
             (915, 412)]

    def in_view(self, element, width, height):
        r = self.js("return arguments[0].getBoundingClientRect().toJSON()", element)
        self.assertGreaterEqual(r["top"], 0)
        self.assertGreaterEqual(r["left"], 0)
        self.assertLessEqual(r["bottom"], height)
        self.assertLessEqual(r["right"], width)
        return r

    def check_stage(self, width, height, caption):
        glyph = self.page.find("#grande .glifo > *")
        g = self.in_view(glyph, width, height)
        short = height < width and height < 500
        if glyph.property("tagName") == "svg":
            # Beside its caption in a short window, where it takes the window's height.
            side = min(g["width"], g["height"])
            self.assertGreaterEqual(side, height - 40 if short else 0.6 * min(width, height))
        self.assertEqual(self.page.find("#grande .titolo").text,
                         caption)
        shown = [self.page.find("#grande figcaption")] + \
            self.page.find_all("#grande figcaption a, #grande .legenda")
        for element in shown:
            if element.displayed():
                self.in_view(element, width, height)
        for button in ["si", "no"]:
            b = self.in_view(self.page.find("#" + button), width, height)
            if short:
                self.assertGreater(b["left"], g["right"])
            else:
                self.assertGreater(b["top"], g["bottom"])
        # Nothing wider than the window, and nothing scrolled to get here.
        self.assertLessEqual(self.js("return document.documentElement.scrollWidth"), width)
        self.assertEqual(self.js("return scrollY"), 0)

    def test_the_newest_glyph_in_view(self):
        _, files = console_transcript("ciao mondo", "sssssssn", 1)
        letters = [name[:-4].split("-", 2)[2] for name in anagram_files(files)]
        for width, height in self.SIZES:
            with self.subTest(size=(width, height)):
                self.page.viewport(width, height)
                self.open("?seed=1")
                self.type_phrase("ciao mondo")
                self.check_stage(width, height, "Forma semplificata · DNMOAIC")
                for number in range(1, 8):
                    self.key("s", AGAIN)
                    self.check_stage(width, height,
                                     "Possibilita' %d · %s" % (number, letters[number - 1]))
                    if number == 3 and SHOTS and (width, height) in self.SIZES[:3]:
                        for scheme in ["light", "dark"]:
                            self.page.viewport(width, height, scheme)
                            self.page.screenshot(os.path.join(SHOTS, "web-%s%dx%d-%s.png" % (
                                "" if BROWSER == "chromium" else BROWSER + "-", width, height,
                                scheme)))
                        self.page.viewport(width, height)
                # The transcript scrolls in its box, its newest line in view.
                self.assertTrue(self.newest_line_in_view())

    def test_the_longest_form_on_a_phone(self):
        # All 36 symbols, the longest caption there is: its letters on one line, the seed and
        # the links on another, and the legend on one line.
        phrase = "abcdefghijklmnopqrstuvwxyz0123456789"
        self.open("?seed=1")
        self.type_phrase(phrase)
        self.check_stage(360, 800, "Forma semplificata · 9876543210ZYXWVUTSRQPONMLKJIHGFEDCBA")
        self.key("s", AGAIN)
        self.check_stage(360, 800, "Possibilita' 1 · KH4QN3R2Z1OWE7YGXBCIADSPM8F5T6U09VLJ")
        lines = self.js("""const lines = (e) => {
                const range = document.createRange();
                range.selectNodeContents(e);
                return new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size;
            };
            // Items on one line of a flex box overlap in height, whatever their alignment.
            const row = (e) => Math.max(...[...e.children].map((c) => c.getBoundingClientRect().top))
                < Math.min(...[...e.children].map((c) => c.getBoundingClientRect().bottom));
            const g = (s) => document.querySelector('#grande ' + s);
            return [lines(g('.lettere')), lines(g('.legenda')), row(g('.file'))];""")
        self.assertEqual(lines, [1, 1, True])
        self.assertEqual(self.page.find("#grande .legenda").text,
                         "Il cerchio è la prima lettera, la barra l'ultima.")

    def test_an_empty_form_has_no_glyph_to_offer(self):
        # Its place says why, with no file to download; the dialogue goes on as the console's.
        expected, _ = console_transcript("!?", "ssn", 1)
        self.open("?seed=1")
        self.type_phrase("!?")
        for then in [AGAIN, AGAIN, "n\n"]:
            self.assertIn("né lettere né cifre",
                          self.page.find("#grande .glifo").text)
            self.assertEqual(self.page.find_all("#grande a, #grande svg"),
                             [])
            self.assertFalse(self.page.find("#grande .legenda")
                             .displayed())
            self.key("s" if then != "n\n" else "n", then)
        self.assertEqual(self.dialogue(), expected)
        self.assertEqual(self.figures(), [])
        self.assertFalse(self.page.find("#storia").displayed())

    def test_the_transcript_keeps_its_newest_line_in_view_out_of_sight(self):
        # Answered while the page shows the gallery, the transcript shows its question when it
        # comes back into view; so does one first scrolled into view.
        for width, height in [(360, 800), (1280, 800)]:
            with self.subTest(size=(width, height)):
                self.page.viewport(width, height)
                self.open("?seed=1")
                self.type_phrase("ciao mondo")
                self.answers(30)
                self.js("scrollTo(0, document.documentElement.scrollHeight)")
                self.answers(10)
                self.js("scrollTo(0, 0)")
                self.page.wait(self.newest_line_in_view, 5)
                self.assertEqual(self.page.find("#grande .titolo")
                                 .text.split(" · ")[0], "Possibilita' 40")

    def test_printed_the_newest_glyph_alone(self):
        self.open("?seed=1")
        shown = """return ['grande', 'dialogo', 'riga', 'risposte', 'storia']
                   .map((id) => document.getElementById(id).checkVisibility())
                   .concat(document.querySelector('header').checkVisibility())"""
        self.page.media("print")
        try:
            # Before any glyph, the title and the intro.
            self.assertEqual(self.js(shown), [False, False, False, False, False, True])
        finally:
            self.page.media("")
        self.type_phrase("ciao mondo")
        self.key("s", AGAIN)
        self.page.media("print")
        try:
            self.assertEqual(self.js(shown), [True, False, False, False, False, False])
            self.assertFalse(self.page.find("#grande .file")
                             .displayed())
        finally:
            self.page.media("")


class Link(PageTest):
    """The link of a glyph draws it again, as the newest of its series, from its seed."""

    def href(self, where):
        return self.page.find(where + " a.copia").property("href")

    def test_a_link_draws_its_anagram_at_once_and_goes_on(self):
        expected, files = console_transcript("ciao mondo", "ssssn", 5)
        self.open("?seed=5")
        self.type_phrase("ciao mondo")
        for _ in range(3):
            self.key("s", AGAIN)
        self.assertIn("seme 5", self.page.find("#grande figcaption").text)
        link = self.href("#grande")
        self.assertEqual(link, self.origin + "/index.html?seed=5&form=DNMOAIC&n=3&method=ruota")
        self.assertEqual(self.href("#sigilli figure:nth-child(3)"), link)
        # Opened, anagram 3 at once, then 4 on Sì: the program's own series from 3 on, with
        # the form for a phrase; the phrase itself is nowhere.
        with tempfile.TemporaryDirectory() as folder:
            series, linked = run_sigillo(["--seed", "5", "--from", "3", "--", "CIAOMND"],
                                         "ssn", folder)
        self.page.open(link)
        self.until_shown(AGAIN)
        anagrams = anagram_files(files)
        self.assertEqual(self.page.find("#grande .titolo").text,
                         "Possibilita' 3 · " + anagrams[2][:-4].split("-", 2)[2])
        self.assertEqual(self.focused(), "dialogo")
        self.key("s", AGAIN)
        self.key("n", "n\n")
        self.assertEqual(self.dialogue(), series)
        self.assertNotIn("ciao", self.dialogue())
        figures = self.figures()
        self.assertEqual([f.find("a[download]").attribute("download") for f in figures],
                         anagrams[2:4])
        self.assertEqual(sorted(linked), sorted(anagrams[2:4] + ["sigillo-forma-DNMOAIC.svg"]))
        for figure, name in zip(figures, anagrams[2:4]):
            self.assertEqual(self.fetched(figure.find("a[download]").property("href")),
                             files[name])
        # Begun again, the dialogue asks for a phrase, with the link's seed.
        self.begin_again()
        self.assertTrue(self.js("return location.href").endswith("/index.html?seed=5"))
        self.type_phrase("ciao mondo")
        self.key("s", AGAIN)
        self.assertIn(anagrams[0][:-4].split("-", 2)[2], self.dialogue())

    def test_a_clock_seed_is_shown_and_linked(self):
        self.open()
        self.type_phrase("luna")
        self.key("s", AGAIN)
        seed = self.page.find("#grande .seme").text
        self.assertRegex(seed, r"^seme -?\d+$")
        svg = self.fetched(self.page.find("#grande a[download]")
                           .property("href"))
        self.assertIn(", " + seed + "</desc>", svg)
        self.assertIn("?seed=%s&form=ANUL&n=1&" % seed.split()[1], self.href("#grande"))
        # The form's glyph has no link: it is no anagram of a series.
        self.assertEqual(self.page.find_all("#forma a.copia"), [])

    def test_every_parameter_is_checked(self):
        for query, said in [
                ("?seed=5&form=dnmoaic&n=3", "form="), ("?seed=5&form=AAB&n=3", "form="),
                ("?seed=5&form=&n=3", "form="), ("?seed=5&form=DNM-OA&n=3", "form="),
                ("?seed=5&form=%s&n=3" % ("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789" + "A"), "form="),
                ("?seed=5&form=DNMOAIC&n=0", "n="), ("?seed=5&form=DNMOAIC&n=1000001", "n="),
                ("?seed=5&form=DNMOAIC&n=3x", "n="), ("?seed=5&form=DNMOAIC&n=3&method=tondo",
                                                      "method="),
                ("?seed=5&form=DNMOAIC", "insieme"), ("?form=DNMOAIC&n=3", "insieme"),
                ("?seed=x&form=DNMOAIC&n=3", "?seed=")]:
            with self.subTest(query=query):
                self.open(query)
                error = self.page.find("#errore")
                self.assertTrue(error.displayed())
                self.assertIn(said, error.text)
                self.assertEqual(self.dialogue(), "\n" + PROMPT)
                self.assertFalse(self.page.find("#grande").displayed())
        # The largest number there is, and a sign, are taken.
        self.open("?seed=%2B5&form=DNMOAIC&n=+1000000&method=ruota")
        self.until_shown(AGAIN)
        self.assertFalse(self.page.find("#errore").displayed())
        self.assertIn("Possibilita' 1000000", self.dialogue())

    def open(self, query=""):
        self.page.open(self.origin + "/index.html" + query)
        self.page.wait(lambda: self.dialogue().endswith(" ? : "))


class Methods(PageTest):
    """The drawing's choices redraw the glyphs shown, and leave the dialogue as it is."""

    def shown_files(self):
        return dict(self.page.js_async("""
            const done = arguments[0];
            const links = [...document.querySelectorAll(
                "#forma a[download$='.svg'], #sigilli a[download$='.svg']")];
            Promise.all(links.map((a) => fetch(a.href).then((r) => r.text())
                .then((text) => [a.download, text]))).then(done, () => done([]));"""))

    def until_drawn(self, files):
        self.page.wait(lambda: self.shown_files() == files, 10, "the glyphs were not drawn again")

    def test_a_change_redraws_the_glyphs_shown_and_keeps_the_focus(self):
        expected, wheel = console_transcript("ciao mondo", "sssn", 1)
        _, sun = console_transcript("ciao mondo", "sssn", 1, ["--method", "sole"])
        _, guided = console_transcript("ciao mondo", "sssn", 1, ["-m", "sole", "--guide"])
        self.open("?seed=1")
        self.type_phrase("ciao mondo")
        self.key("s", AGAIN)
        self.key("s", AGAIN)
        before = self.dialogue()
        first_two = lambda files: {n: t for n, t in files.items()
                                   if "-3-" not in n}  # noqa: E731
        self.assertEqual(self.shown_files(), first_two(wheel))
        # By the keyboard: the methods follow the wheel, the Sun's square is the fifth after it.
        metodo = self.page.find("#metodo")
        self.js("arguments[0].focus()", metodo)
        for _ in range(5):
            self.page.press(Keys.ARROW_DOWN)
        self.assertEqual(metodo.property("value"), "sole")
        self.until_drawn(first_two(sun))
        self.assertEqual(self.focused(), "metodo")
        self.assertEqual(self.dialogue(), before)
        newest = self.page.find_all("#grande a[download]")
        self.assertEqual([a.attribute("download") for a in newest],
                         [n for n in sun if "-2-" in n] +
                         [n[:-4] + ".png" for n in sun if "-2-" in n])
        self.assertIn("&method=sole", self.page.find("#grande a.copia").property("href"))
        # Changes quicker than the run made again: the last one alone draws, each glyph once,
        # and the focus stays.
        self.js("""for (const name of ['luna', 'cerchio', 'sole']) {
                       arguments[0].value = name;
                       arguments[0].dispatchEvent(new Event('change'));
                   }""", metodo)
        self.until_drawn(first_two(sun))
        self.js("return new Promise((r) => setTimeout(r, 300))")
        self.assertEqual(len(self.page.find_all("#sigilli figure, #forma svg")), 3)
        self.assertEqual(self.focused(), "metodo")
        self.assertEqual(self.dialogue(), before)
        # The guide, by Space on its box, which keeps the focus.
        guida = self.page.find("#guida")
        self.js("arguments[0].focus()", guida)
        self.page.press(Keys.SPACE)
        self.until_drawn(first_two(guided))
        self.assertEqual(self.focused(), "guida")
        # The dialogue goes on where it was, drawing the new way.
        self.js("document.getElementById('dialogo').focus()")
        self.key("s", AGAIN)
        self.key("n", "n\n")
        self.assertEqual(self.dialogue(), expected)
        self.until_drawn(guided)

    def test_a_link_carries_its_method(self):
        _, sun = console_transcript("ciao mondo", "ssn", 4, ["--method", "sole"])
        self.page.open(self.origin + "/index.html?seed=4&form=DNMOAIC&n=2&method=sole")
        self.until_shown(AGAIN)
        self.assertEqual(self.page.find("#metodo").property("value"),
                         "sole")
        link = self.page.find("#grande a[download]")
        name = [n for n in sun if "-2-" in n][0]
        self.assertEqual(link.attribute("download"), name)
        self.assertEqual(self.fetched(link.property("href")), sun[name])


class Endurance(PageTest):
    def test_600_answers_at_the_speed_of_a_held_key(self):
        # About 30 a second, as a key held down repeats. The browser's memory stays within
        # bounds, as one canvas draws every PNG; the gallery's length is right at once, so that
        # a scroll to its bottom shows its last figures.
        begin_series(self.page, "?seed=3")
        self.js("""window.canvases = window.pngs = 0;
            const create = document.createElement.bind(document);
            document.createElement = (name, ...rest) => {
                if (String(name).toLowerCase() === 'canvas') ++window.canvases;
                return create(name, ...rest);
            };
            const url = URL.createObjectURL;
            URL.createObjectURL = (blob) => {
                if (blob.type === 'image/png') ++window.pngs;
                return url(blob);
            };""")
        # Answers faster than frames are drawn: a glyph replaced before it was shown gets no
        # PNG.
        self.answers(100)
        self.assertLess(self.js("return window.pngs"), 20)
        grown = held_growth(self.page)
        print("\nmemory after 600 answers: %+.0f MiB" % (grown / 2 ** 20), file=sys.stderr)
        self.assertLessEqual(self.js("return window.canvases"), 1)
        self.assertLess(grown, 256 * 2 ** 20)
        # Another browser grows within twice what Chromium grows, measured beside it; under
        # 32 MiB, Chromium's growth is too small a figure to double.
        if BROWSER != "chromium":
            chromium = BROWSERS["chromium"](SITE)
            try:
                begin_series(chromium, "?seed=3")
                answer_held(chromium, 100, 0)
                baseline = held_growth(chromium)
            finally:
                chromium.close()
            print("Chromium's: %+.0f MiB" % (baseline / 2 ** 20), file=sys.stderr)
            self.assertLessEqual(grown, 2 * max(baseline, 32 * 2 ** 20))
        self.assertEqual(len(self.figures()), 700)
        self.js("scrollTo(0, document.documentElement.scrollHeight)")
        self.page.wait(lambda: self.js("""
            return scrollY + innerHeight >= document.documentElement.scrollHeight - 1"""), 5)
        last = self.js("""const f = [...document.querySelectorAll('#sigilli figure')].at(-1);
                          const r = f.getBoundingClientRect();
                          return [r.top, r.bottom, innerHeight];""")
        self.assertGreaterEqual(last[0], 0)
        self.assertLessEqual(last[1], last[2] + 1)
        # Its length stays as it was told, wherever it is scrolled.
        length = self.js("return document.documentElement.scrollHeight")
        for place in [0.5, 0.25, 0.75, 1]:
            self.js("scrollTo(0, arguments[0] * document.documentElement.scrollHeight)", place)
            self.js("return new Promise((r) => requestAnimationFrame(() => setTimeout(r, 50)))")
        self.assertAlmostEqual(self.js("return document.documentElement.scrollHeight"), length,
                               delta=length / 100)


class Files(PageTest):
    def test_png_is_the_svg_drawn_at_1024_black_on_white(self):
        _, files = console_transcript("ciao mondo", "ssn", 1)
        self.open("?seed=1")
        self.type_phrase("ciao mondo")
        self.key("s", AGAIN)
        pngs = "a[download$='.png']"
        # The newest glyph's PNG is made unasked, once the page is idle; the one before it,
        # no longer the newest and never asked for, is made again when its link is clicked.
        newest = self.page.find("#grande " + pngs)
        self.page.wait(lambda: newest.property("href").startswith("blob:"))
        self.key("s", AGAIN)
        name = anagram_files(files)[0]
        link = self.page.find("#sigilli " + pngs)
        self.page.wait(lambda: link.property("href").endswith("#"))
        self.assertEqual(link.attribute("download"), name[:-4] + ".png")
        # Made in the dark scheme, it is black on white all the same.
        self.page.viewport(360, 800, "dark")
        self.js("arguments[0].click()", link)  # downloads it, once it is drawn
        self.page.wait(lambda: link.property("href").startswith("blob:"))
        self.page.viewport(360, 800)  # the program's SVG is black only in the light scheme
        # Both pictures drawn on white at 1024 × 1024: the PNG's own pixels, and the program's
        # SVG; they may differ only along the strokes' edges.
        result = self.page.js_async("""
            const [png, svg, done] = arguments;
            // The PNG is drawn on nothing, so that a transparent pixel shows.
            const pixels = (src, ground) => new Promise((resolve) => {
                const image = new Image();
                image.onload = () => {
                    const c = document.createElement('canvas');
                    c.width = c.height = 1024;
                    const g = c.getContext('2d');
                    if (ground) {
                        g.fillStyle = '#fff';
                        g.fillRect(0, 0, 1024, 1024);
                    }
                    // A glyph whose frame is not square stands in the square's middle.
                    const w = image.naturalWidth, h = image.naturalHeight;
                    const scale = 1024 / Math.max(w, h);
                    g.drawImage(image, (1024 - w * scale) / 2, (1024 - h * scale) / 2,
                                w * scale, h * scale);
                    resolve({w: image.naturalWidth, h: image.naturalHeight,
                             data: g.getImageData(0, 0, 1024, 1024).data});
                };
                image.src = src;
            });
            Promise.all([pixels(png, false), pixels(URL.createObjectURL(
                new Blob([svg], {type: 'image/svg+xml'})), true)]).then(([p, s]) => {
                let dark = 0, differ = 0, opaque = true;
                for (let i = 0; i < p.data.length; i += 4) {
                    const v = p.data[i];
                    if (v < 128) ++dark;
                    if (p.data[i + 3] !== 255 || v !== p.data[i + 1] || v !== p.data[i + 2]) {
                        opaque = false;
                    }
                    if (Math.abs(v - s.data[i]) > 64) ++differ;
                }
                done({size: [p.w, p.h], dark, differ, opaque});
            });""", link.property("href"), files[name])
        self.assertEqual(result["size"], [1024, 1024])
        self.assertTrue(result["opaque"], "not grey on an opaque ground")
        self.assertGreater(result["dark"], 5000)
        self.assertLess(result["differ"], result["dark"] / 100)

    def test_copy_puts_the_svg_on_the_clipboard(self):
        _, files = console_transcript("ciao mondo", "sn", 1)
        self.open("?seed=1")
        self.page.allow_clipboard()
        self.type_phrase("ciao mondo")
        self.key("s", AGAIN)
        button = self.page.find("#grande button.copia")
        button.click()
        self.page.wait(lambda: button.text == "Copiato", 5)
        copied = self.page.js_async(
            "navigator.clipboard.readText().then(arguments[0], e => arguments[0]('' + e))")
        self.assertEqual(copied, files[anagram_files(files)[0]])
        # The link's address, too.
        link = self.page.find("#grande a.copia")
        link.click()
        self.page.wait(lambda: link.text == "Copiato", 5)
        copied = self.page.js_async(
            "navigator.clipboard.readText().then(arguments[0], e => arguments[0]('' + e))")
        self.assertEqual(copied, self.origin + "/index.html?seed=1&form=DNMOAIC&n=1&method=ruota")

    def test_the_favicon_is_the_programs_glyph_of_its_name(self):
        with tempfile.TemporaryDirectory() as folder:
            _, files = run_sigillo(["sigillo"], "n", folder)
        with open(os.path.join(SITE, "favicon.svg"), encoding="utf-8") as f:
            self.assertEqual(f.read(), files["sigillo-forma-OLGIS.svg"])
        # The page asks for nothing it does not have.
        self.page.server.failed.clear()
        self.open()
        self.assertEqual(self.page.server.failed, [])
        self.assertTrue(self.js("""return document.querySelector('link[rel=icon]').href
                                          .endsWith('/favicon.svg')"""))

    def without_program(self, folder):
        """The site copied into folder without its WebAssembly."""
        for name in os.listdir(SITE):
            if name != "sigillo.wasm":
                shutil.copy(os.path.join(SITE, name), folder)

    def test_a_program_that_cannot_be_loaded_is_told(self):
        # Without its WebAssembly the page says so, and what to try, and the phrase can never be
        # typed in vain; without JavaScript, <noscript> says the page needs it.
        with tempfile.TemporaryDirectory() as broken:
            self.without_program(broken)
            server, origin = serve(broken)
            try:
                self.page.open(origin + "/index.html")
                error = self.page.find("#errore")
                self.page.wait(error.displayed)
                self.assertIn("non si è potuto caricare", error.text)
                self.assertIn("Ricarica la pagina", error.text)
                self.assertTrue(self.page.find("#frase").property("disabled"))
                self.assertFalse(self.page.find("#da-disco").displayed())
            finally:
                server.shutdown()
                server.server_close()
        with open(os.path.join(SITE, "index.html"), encoding="utf-8") as f:
            html = f.read()
        self.assertRegex(html, r"<noscript>[^<]*<p[^>]*>Questa pagina ha bisogno di JavaScript")
        self.assertRegex(html, r'<input id="frase" disabled')

    def from_disk(self, folder):
        self.page.open("file://" + os.path.join(folder, "index.html"))

    def assert_told_how_to_serve(self, folder):
        self.page.wait(lambda: self.page.find("#da-disco").displayed(), 5,
                       "nothing said when opened from disk")
        self.assertIn("python3 -m http.server --bind 127.0.0.1 -d \"%s\"" % folder,
                      self.page.find("#da-disco").text)
        self.assertFalse(self.page.find("#frase").displayed())
        self.assertFalse(self.page.find("#errore").displayed())

    def test_opened_from_disk_it_says_how_to_serve_it_where_the_program_cannot_start(self):
        # Chromium loads no module from file://; Firefox loads the page's and the program, and
        # there the page runs from disk as served, and says nothing.
        site = os.path.abspath(SITE)
        self.from_disk(site)
        if BROWSER == "chromium":
            self.assert_told_how_to_serve(site)
        else:
            self.page.wait(lambda: self.page.find("#frase").property("disabled") is False, 10,
                           "the program never started from disk")
            self.type_phrase("luna")
            self.key("s", AGAIN)
            self.assertFalse(self.page.find("#da-disco").displayed())
            self.assertEqual(len(self.figures()), 1)
        # Without its program, the page says so in every browser, and how to serve it.
        with tempfile.TemporaryDirectory() as broken:
            self.without_program(broken)
            self.from_disk(broken)
            self.assert_told_how_to_serve(broken)

if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + ARGS[3:])
