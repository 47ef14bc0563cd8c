#!/usr/bin/python3
"""The page's budgets: the size of the site, each file gzipped; how soon after navigation the
phrase prompt stands, in headless Chromium from a local server (median of RUNS loads, 11 unless
the environment says); the time an answer takes after 5,000, against after 10; and what 600
answers at the speed of a held key add to the memory of Chromium's and of Firefox's pages.

Usage: bench/web_budgets.py [SITE_DIR]    (default build-web/site)
"""

import gzip
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests"))
from page_driver import (BROWSERS, Chromium, Keys, answer_times, begin_series,  # noqa: E402
                         held_growth)

site = sys.argv[1] if len(sys.argv) > 1 else "build-web/site"
runs = int(os.environ.get("RUNS", "11"))

size = 0
for name in sorted(os.listdir(site)):
    with open(os.path.join(site, name), "rb") as f:
        size += len(gzip.compress(f.read(), compresslevel=9, mtime=0))

page = Chromium(site)
driver = page.driver
# The moment the prompt stands, taken in the page itself, from the start of navigation.
driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
    new MutationObserver((changes, observer) => {
        const d = document.getElementById('dialogo');
        if (d && d.textContent.endsWith('Frase del sigillo ? : ')) {
            window.promptAt = performance.now();
            observer.disconnect();
        }
    }).observe(document, {subtree: true, childList: true, characterData: true});"""})
times = []
for _ in range(runs):
    page.open(page.origin + "/index.html")
    page.wait(lambda: page.js("return window.promptAt"))
    times.append(page.js("return window.promptAt"))
page.find("#frase").send_keys("ciao mondo" + Keys.ENTER)
page.wait(lambda: not page.find("#risposte").property("hidden"))
early, late = answer_times(page)
page.close()


def growth_in(page):
    try:
        begin_series(page)
        return held_growth(page)
    finally:
        page.close()


grown = {name: growth_in(browser(site)) for name, browser in BROWSERS.items()}
print("site, each file gzipped: %.1f KiB (at most 48)" % (size / 1024))
print("phrase prompt after navigation: %.0f ms, median of %d (at most 300)"
      % (statistics.median(times), runs))
print("an answer after 5,000: %.2f ms, after 10: %.2f ms, %.2f times as long (at most 2)"
      % (late, early, late / early))
print("memory after 600 answers at 30 a second: %s"
      % ", ".join("%s %+.0f MiB" % (name, g / 2 ** 20) for name, g in grown.items()))
