#!/usr/bin/python3
"""The page in headless Chromium, driven as a person would: the phrase typed into #frase, then
one key per answer, or the buttons. Its dialogue must be, byte for byte, what the console
program shows at a terminal for the same phrase, keys and seed, and its glyphs the ones the
program writes with --svg.

Usage: web_test.py SITE_DIR SIGILLO [SCREENSHOT]
Serves SITE_DIR on 127.0.0.1, and runs SIGILLO, the console program, for the expected texts.
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

from page_driver import Page

SITE, SIGILLO = sys.argv[1], sys.argv[2]
SCREENSHOT = sys.argv[3] if len(sys.argv) > 3 else None


def console_transcript(phrase, answers, seed):
    """What the console program shows at a terminal: its output, with the typed phrase and its
    line end after the prompt (as the page shows it), and its own svg files."""
    with tempfile.TemporaryDirectory() as folder:
        out = subprocess.run([SIGILLO, "--seed", str(seed), "--svg", folder],
                             input=(phrase + "\n" + answers).encode(), capture_output=True,
                             check=True).stdout.decode()
        files = {}
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                files[name] = f.read()
    prompt = "\nFrase del sigillo ? : "
    assert out.startswith(prompt)
    return prompt + phrase + "\n" + out[len(prompt):], files


class WebPage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.page = Page(SITE)
        cls.driver = cls.page.driver
        cls.origin = cls.page.origin

    @classmethod
    def tearDownClass(cls):
        cls.page.close()

    def open(self, query=""):
        self.driver.get(self.origin + "/index.html" + query)
        self.until_shown("Frase del sigillo ? : ")

    def dialogue(self):
        return self.driver.execute_script("return document.getElementById('dialogo').textContent")

    def until_shown(self, ending):
        WebDriverWait(self.driver, 10).until(lambda d: self.dialogue().endswith(ending),
                                             "the dialogue never ended with %r" % ending)

    def type_phrase(self, phrase):
        box = self.driver.find_element(By.ID, "frase")
        box.send_keys(phrase + Keys.ENTER)
        self.until_shown("(S/N) ? : ")

    def key(self, key, then):
        self.driver.switch_to.active_element.send_keys(key)
        self.until_shown(then)

    def test_known_seed_against_the_console_program(self):
        expected, files = console_transcript("ciao mondo", "sSn", 1)
        self.open("?seed=1")
        self.type_phrase("ciao mondo")
        self.key("s", "(s/n) ? : ")
        self.key("S", "(s/n) ? : ")
        self.key("n", "n\n")
        self.assertEqual(self.dialogue(), expected)
        # One glyph per anagram shown, in order, each the program's own, with its download.
        figures = self.driver.find_elements(By.CSS_SELECTOR, "#sigilli figure")
        anagrams = [name for name in files if not name.startswith("sigillo-forma")]
        self.assertEqual(len(figures), len(anagrams))
        for figure, name in zip(figures, anagrams):
            link = figure.find_element(By.CSS_SELECTOR, "a[download]")
            self.assertEqual(link.get_attribute("download"), name)
            # Shown in its own frame, as the file has it.
            svg = figure.find_element(By.CSS_SELECTOR, "svg")
            self.assertEqual(self.driver.execute_script(
                "return arguments[0].getAttribute('viewBox')", svg),
                re.search(r'viewBox="([^"]+)"', files[name]).group(1))
            fetched = self.driver.execute_async_script(
                "fetch(arguments[0]).then(r => r.text()).then(arguments[1])",
                link.get_attribute("href"))
            self.assertEqual(fetched, files[name])
        self.assertTrue(self.driver.find_element(By.ID, "ricomincia").is_displayed())
        if SCREENSHOT:
            self.driver.save_screenshot(SCREENSHOT)
        # Nothing wider than the phone's screen.
        self.assertLessEqual(self.driver.execute_script(
            "return document.documentElement.scrollWidth"), 360)

    def test_an_arrow_is_a_no_and_shows_nothing(self):
        # At a terminal an arrow is echoed as nothing, where a pipe echoes each byte as it is.
        expected, _ = console_transcript("abc", "x", 1)
        expected = expected.replace("(S/N) ? : x\n", "(S/N) ? : \n")
        self.open("?seed=1")
        self.type_phrase("abc")
        self.key(Keys.ARROW_UP, ": \n")
        self.assertEqual(self.dialogue(), expected)
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "#sigilli figure"), [])

    def test_the_buttons_and_beginning_again(self):
        expected, _ = console_transcript("luna", "sn", 7)
        self.open("?seed=7")
        self.type_phrase("luna")
        self.driver.find_element(By.ID, "si").click()
        self.until_shown("(s/n) ? : ")
        self.driver.find_element(By.ID, "no").click()
        self.until_shown("n\n")
        self.assertEqual(self.dialogue(), expected)
        self.driver.find_element(By.ID, "ricomincia").click()
        self.until_shown("Frase del sigillo ? : ")
        self.assertEqual(self.dialogue(), "\nFrase del sigillo ? : ")
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "#sigilli figure"), [])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
