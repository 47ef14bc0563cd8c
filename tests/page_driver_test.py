#!/usr/bin/python3
"""The page's driver, page_driver.Page, in each browser on a page of its own: what the page's
tests take from it must hold alike in Chromium and in Firefox, or their checks would mean less
in one of them.

Usage: page_driver_test.py [--browser chromium|firefox]    (both when none is named)
"""

import os
import shutil
import struct
import sys
import tempfile
import unittest

from page_driver import BROWSERS, Keys

ARGS = sys.argv[1:]
NAMED = [ARGS[1]] if ARGS[:1] == ["--browser"] else list(BROWSERS)
ARGS = ARGS[2:] if ARGS[:1] == ["--browser"] else ARGS

FIXTURE = """<!doctype html><html lang="en"><meta charset="utf-8"><title>driver</title>
<meta name="color-scheme" content="light dark">
<style>body { margin: 0; height: 5000px; }</style>
<input id="typed"><div id="box"><p class="x">one</p></div><p class="x">two</p>"""


class DriverTest:
    """The checks, for each browser's subclass below."""

    browser = ""

    @classmethod
    def setUpClass(cls):
        cls.site = tempfile.mkdtemp()
        with open(os.path.join(cls.site, "index.html"), "w", encoding="utf-8") as f:
            f.write(FIXTURE)
        cls.page = BROWSERS[cls.browser](cls.site)

    @classmethod
    def tearDownClass(cls):
        cls.page.close()
        shutil.rmtree(cls.site, ignore_errors=True)

    def setUp(self):
        self.page.viewport(360, 800)
        self.page.open(self.page.origin + "/index.html")

    def test_the_viewport_is_the_pages_window_and_its_scheme(self):
        shot = os.path.join(self.site, "shot.png")
        for width, height in [(360, 800), (1280, 800), (800, 360)]:
            shots = {}
            for scheme in ["dark", "light"]:
                with self.subTest(size=(width, height), scheme=scheme):
                    self.page.viewport(width, height, scheme)
                    self.assertEqual(self.page.js("""return [innerWidth, innerHeight,
                        devicePixelRatio, matchMedia('(prefers-color-scheme: dark)').matches]"""),
                        [width, height, 1, scheme == "dark"])
                    # A screenshot is the page's window, no more, drawn in the scheme.
                    self.page.screenshot(shot)
                    with open(shot, "rb") as f:
                        shots[scheme] = f.read()
                    self.assertEqual(struct.unpack(">II", shots[scheme][16:24]), (width, height))
            self.assertNotEqual(shots.get("dark"), shots.get("light"), "the same in both schemes")

    def test_print_and_back_to_the_screen(self):
        for kind, printed in [("print", True), ("", False)]:
            self.page.media(kind)
            self.assertEqual(self.page.js("return matchMedia('print').matches"), printed)

    def test_keys_pressed_where_the_focus_is(self):
        # A modifier holds to the end of the keys; the focus stays where it was.
        self.page.js("document.getElementById('typed').focus()")
        self.page.press("ab" + Keys.SHIFT + "c")
        self.assertEqual(self.page.find("#typed").property("value"), "abC")
        self.assertEqual(self.page.active(), self.page.find("#typed"))
        # With nothing focused, a key the browser scrolls by goes to the page itself.
        self.page.js("document.activeElement.blur()")
        self.page.press(Keys.PAGE_DOWN)
        self.page.wait(lambda: self.page.js("return scrollY") > 0, 5, "PageDown never scrolled")
        self.assertEqual(self.page.js("return document.activeElement.tagName"), "BODY")

    def test_a_paste_by_keys_reads_the_clipboard_a_script_wrote(self):
        self.page.allow_clipboard()
        self.page.js("document.getElementById('typed').focus()")
        self.page.js_async("navigator.clipboard.writeText('pasted').then(arguments[0])")
        self.page.press(Keys.CONTROL + "v")
        self.page.wait(lambda: self.page.find("#typed").property("value") == "pasted", 5,
                       "nothing pasted")

    def test_elements(self):
        box = self.page.find("#box")
        self.assertEqual(len(self.page.find_all(".x")), 2)
        self.assertEqual([p.text for p in box.find_all(".x")], ["one"])
        self.assertEqual(box.find(".x").text, "one")
        # Elements go into scripts and come out of them as themselves.
        self.assertEqual(self.page.js("return arguments[0].firstElementChild", box),
                         box.find(".x"))
        self.assertEqual(self.page.js("return [arguments[0]]", box), [box])
        self.assertEqual(box.property("firstElementChild"), box.find(".x"))
        self.assertEqual(box.rect(), self.page.js("""const r = arguments[0]
            .getBoundingClientRect(); return {x: r.x, y: r.y, width: r.width, height: r.height}""",
            box))
        # What is typed is the input's property, not its attribute.
        typed = self.page.find("#typed")
        typed.send_keys("xy" + Keys.BACKSPACE)
        self.assertEqual(typed.property("value"), "x")
        self.assertIsNone(typed.attribute("value"))
        self.assertEqual(typed.attribute("id"), "typed")
        self.assertTrue(typed.displayed())
        self.assertEqual(self.page.js_async("arguments[1](arguments[0] * 2)", 21), 42)

    def test_a_wait_that_never_ends_fails_saying_what(self):
        with self.assertRaisesRegex(AssertionError, "never there"):
            self.page.wait(lambda: False, 0.2, "never there")

    def test_memory_is_the_pages(self):
        # 256 MiB the page fills, and keeps, stand in the memory read.
        before = self.page.memory()
        self.assertGreater(before, 10 << 20)
        self.page.js("window.kept = new Uint8Array(256 << 20).fill(1)")
        self.assertGreater(self.page.memory() - before, 200 << 20)


for name in NAMED:
    globals()[name.capitalize()] = type(name.capitalize(), (DriverTest, unittest.TestCase),
                                        {"browser": name})

if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + ARGS)
