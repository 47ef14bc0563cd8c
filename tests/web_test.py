#!/usr/bin/python3
"""The page in headless Chromium or Firefox, driven as a person would: the phrase typed into
#frase, then one key per answer, or the buttons. Its dialogue must be, byte for byte, what the
console program shows at a terminal for the same phrase, keys and seed, and its glyphs the ones
the program writes with --svg. axe-core (tests/page/node_modules, from npm) audits it as it goes.

Usage: web_test.py [--browser chromium|firefox] SITE_DIR SIGILLO [SHOTS_DIR]
Serves SITE_DIR on 127.0.0.1, and runs SIGILLO, the console program, for the expected texts.
Screenshots after three anagrams, at 360 × 800 and 1280 × 800 in both colour schemes, are kept
in SHOTS_DIR when it is given (web-360-light.png, ...; Firefox's web-firefox-360-light.png, ...).
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

from page_driver import BROWSERS, Keys, answer_times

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


def fails_in(browser):
    """A test that today's page fails in this browser: expected to fail there, so that the day
    it passes, the run fails until the mark is taken away."""
    return unittest.expectedFailure if BROWSER == browser else lambda test: test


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
        self.page.active().send_keys(key)
        self.until_shown(then)

    def focused(self):
        return self.js("return document.activeElement.id")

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
            self.assertEqual(svgs[0].attribute("viewBox"),
                             re.search(r'viewBox="([^"]+)"', files[name]).group(1))
            links = figure.find_all("a[download]")
            self.assertEqual([a.attribute("download") for a in links],
                             [name, name[:-len(".svg")] + ".png"])
            self.assertEqual(self.fetched(links[0].property("href")), files[name])
        self.assertEqual(self.focused(), "ricomincia")
        self.axe("at the end")
        self.page.viewport(360, 800, "dark")
        self.axe("in the dark scheme")

    def test_any_other_key_on_the_dialogue_is_a_no(self):
        # Each echoed as a terminal shows it: a key that sends no character as nothing, where a
        # pipe echoes each byte as it is.
        expected, _ = console_transcript("abc", "x", 1)
        for key, echo in [(Keys.ARROW_UP, ""), (Keys.ESCAPE, ""), (Keys.BACKSPACE, ""),
                          (Keys.ENTER, "\n"), (Keys.SPACE, " "), ("x", "x"), ("N", "N")]:
            with self.subTest(key=repr(key)):
                self.open("?seed=1")
                self.type_phrase("abc")
                self.key(key, ": %s\n" % echo)
                self.assertEqual(self.dialogue(),
                                 expected.replace(QUESTION + "x\n", QUESTION + echo + "\n"))
                self.assertEqual(self.figures(), [])

    def test_keys_that_answer_nothing(self):
        # Each is sent at the question, to the dialogue, which has the focus; after it the
        # question still waits, and its key was left to the browser (not prevented).
        self.open("?seed=1")
        self.type_phrase("abc")
        self.assertEqual(self.focused(), "dialogo")
        cases = [{"key": "c", "ctrlKey": True}, {"key": "+", "ctrlKey": True},
                 {"key": "f", "metaKey": True}, {"key": "d", "altKey": True},
                 {"key": "F5"}, {"key": "F1"}, {"key": "F12"},
                 {"key": "Shift", "shiftKey": True}, {"key": "Control", "ctrlKey": True},
                 {"key": "Tab"}, {"key": "Tab", "shiftKey": True}]
        for case in cases:
            with self.subTest(case=case):
                prevented = self.js("""
                    const e = new KeyboardEvent('keydown', Object.assign(
                        {bubbles: true, cancelable: true}, arguments[0]));
                    document.getElementById('dialogo').dispatchEvent(e);
                    return e.defaultPrevented;""", case)
                self.assertFalse(prevented)
                self.assertTrue(self.dialogue().endswith(QUESTION))
        # The real keys too: a copy of the selected dialogue, and Tab, which moves the focus.
        self.js("getSelection().selectAllChildren(document.getElementById('dialogo'))")
        self.page.active().send_keys(Keys.CONTROL + "c")
        self.page.active().send_keys(Keys.TAB)
        self.assertNotEqual(self.focused(), "dialogo")
        self.page.active().send_keys(Keys.SHIFT + Keys.TAB)
        self.assertEqual(self.focused(), "dialogo")
        self.assertTrue(self.dialogue().endswith(QUESTION))
        self.assertFalse(self.page.find("#risposte").property("hidden"))
        # And the dialogue still takes its answer.
        self.key("s", AGAIN)

    def tab(self, times):
        for _ in range(times):
            self.page.active().send_keys(Keys.TAB)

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
        self.page.find("#ricomincia").click()
        self.until_shown(PROMPT)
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

    def test_the_seed_in_the_address(self):
        # A valid seed is the program's --seed; anything else is told in the page's words, and
        # the clock seeds the dialogue, which begins as always.
        seven, _ = console_transcript("luna", "sn", 7)
        for query, seeded in [("?seed=7", True), ("?seed=%2B7", True), ("?seed=0007", True),
                              ("?seed=1%00junk", False), ("?seed=abc", False),
                              ("?seed=", False), ("?seed=32768", False), ("?seed=+-7", False),
                              ("?seed=7.0", False), ("?seed=%207", False)]:
            with self.subTest(query=query):
                for again in [False, True]:
                    if again:
                        self.page.find("#ricomincia").click()
                        self.until_shown(PROMPT)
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
        letters = self.page.find("#grande .titolo").text
        self.assertEqual(letters.split(" · ")[0], "Possibilita' 5020")
        self.assertTrue(self.dialogue().endswith(
            "Possibilita' 5020\n\n\t%s\n\nAncora %s" % (letters.split(" · ")[1], AGAIN)))


class Layout(PageTest):
    """The newest glyph large and in view, with its buttons under it, at both sizes."""

    def in_view(self, element, width, height):
        r = self.js("return arguments[0].getBoundingClientRect().toJSON()", element)
        self.assertGreaterEqual(r["top"], 0)
        self.assertGreaterEqual(r["left"], 0)
        self.assertLessEqual(r["bottom"], height)
        self.assertLessEqual(r["right"], width)
        return r

    def check_stage(self, width, height, caption):
        glyph = self.page.find("#grande svg")
        g = self.in_view(glyph, width, height)
        self.assertGreaterEqual(min(g["width"], g["height"]), 0.6 * min(width, height))
        self.assertEqual(self.page.find("#grande .titolo").text,
                         caption)
        for button in ["si", "no"]:
            b = self.in_view(self.page.find("#" + button), width, height)
            self.assertGreater(b["top"], g["bottom"])
        # Nothing wider than the window, and nothing scrolled to get here.
        self.assertLessEqual(self.js("return document.documentElement.scrollWidth"), width)
        self.assertEqual(self.js("return scrollY"), 0)

    def test_the_newest_glyph_in_view(self):
        _, files = console_transcript("ciao mondo", "sssssssn", 1)
        letters = [name[:-4].split("-", 2)[2] for name in anagram_files(files)]
        for width, height in [(360, 800), (1280, 800)]:
            with self.subTest(size=(width, height)):
                self.page.viewport(width, height)
                self.open("?seed=1")
                self.type_phrase("ciao mondo")
                self.check_stage(width, height, "Forma semplificata · DNMOAIC")
                for number in range(1, 8):
                    self.key("s", AGAIN)
                    self.check_stage(width, height,
                                     "Possibilita' %d · %s" % (number, letters[number - 1]))
                    if number == 3 and SHOTS:
                        for scheme in ["light", "dark"]:
                            self.page.viewport(width, height, scheme)
                            self.page.screenshot(os.path.join(SHOTS, "web-%s%d-%s.png" % (
                                "" if BROWSER == "chromium" else BROWSER + "-", width, scheme)))
                        self.page.viewport(width, height)
                # The transcript scrolls in its box, its newest line in view.
                box = self.js("""const d = document.getElementById('dialogo');
                                 return [d.scrollTop + d.clientHeight, d.scrollHeight];""")
                self.assertAlmostEqual(box[0], box[1], delta=2)

    def test_the_shortest_and_longest_forms_on_a_phone(self):
        # No letter at all, a glyph of nothing; and all 36 symbols, the longest caption there is.
        for phrase, form, anagram in [
                ("", "Forma semplificata", "Possibilita' 1"),
                ("abcdefghijklmnopqrstuvwxyz0123456789",
                 "Forma semplificata · 9876543210ZYXWVUTSRQPONMLKJIHGFEDCBA",
                 "Possibilita' 1 · KH4QN3R2Z1OWE7YGXBCIADSPM8F5T6U09VLJ")]:
            with self.subTest(phrase=phrase):
                self.open("?seed=1")
                self.type_phrase(phrase)
                self.check_stage(360, 800, form)
                self.key("s", AGAIN)
                self.check_stage(360, 800, anagram)

    def test_printed_the_newest_glyph_alone(self):
        self.open("?seed=1")
        self.type_phrase("ciao mondo")
        self.key("s", AGAIN)
        self.page.media("print")
        try:
            shown = self.js("""return ['grande', 'dialogo', 'riga', 'risposte', 'storia']
                .map((id) => document.getElementById(id).checkVisibility())""")
            self.assertEqual(shown, [True, False, False, False, False])
            self.assertFalse(self.page.find("#grande .file")
                             .displayed())
        finally:
            self.page.media("")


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
        self.js("arguments[0].click()", link)  # downloads it, once it is drawn
        self.page.wait(lambda: link.property("href").startswith("blob:"))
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
        button = self.page.find("#grande .copia")
        button.click()
        self.page.wait(lambda: button.text == "Copiato", 5)
        copied = self.page.js_async(
            "navigator.clipboard.readText().then(arguments[0], e => arguments[0]('' + e))")
        self.assertEqual(copied, files[anagram_files(files)[0]])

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

    # Firefox loads the module and the program from file:// too: there the page runs from disk,
    # its phrase input in view, and yet says that it cannot.
    @fails_in("firefox")
    def test_opened_from_disk_it_says_how_to_serve_it(self):
        self.page.open("file://" + os.path.abspath(os.path.join(SITE, "index.html")))
        self.page.wait(lambda: self.page.find("#da-disco").displayed(), 5,
                       "nothing said when opened from disk")
        said = self.page.find("#da-disco").text
        self.assertIn("python3 -m http.server --bind 127.0.0.1 -d \"%s\"" % os.path.abspath(SITE),
                      said)
        self.assertFalse(self.page.find("#frase").displayed())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + ARGS[3:])
