#!/usr/bin/python3
"""The page's budgets: the size of the site, each file gzipped; how soon after navigation the
phrase prompt stands, in headless Chromium from a local server (median of RUNS loads, 11 unless
the environment says); the time an answer takes after 5,000, against after 10; and what 600
answers at the speed of a held key add to the browser's memory.

Usage: bench/web_budgets.py [SITE_DIR]    (default build-web/site)
"""

import gzip
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests"))
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

from page_driver import Page, answer_held, answer_times  # noqa: E402

site = sys.argv[1] if len(sys.argv) > 1 else "build-web/site"
runs = int(os.environ.get("RUNS", "11"))

size = 0
for name in sorted(os.listdir(site)):
    with open(os.path.join(site, name), "rb") as f:
        size += len(gzip.compress(f.read(), compresslevel=9, mtime=0))

page = Page(site)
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
    driver.get(page.origin + "/index.html")
    WebDriverWait(driver, 10).until(lambda d: d.execute_script("return window.promptAt"))
    times.append(driver.execute_script("return window.promptAt"))
driver.find_element(By.ID, "frase").send_keys("ciao mondo" + Keys.ENTER)
WebDriverWait(driver, 10).until(
    lambda d: not d.find_element(By.ID, "risposte").get_attribute("hidden"))
early, late = answer_times(driver)
driver.get(page.origin + "/index.html")
WebDriverWait(driver, 10).until(lambda d: d.find_element(By.ID, "frase").is_enabled())
driver.find_element(By.ID, "frase").send_keys("ciao mondo" + Keys.ENTER)
WebDriverWait(driver, 10).until(
    lambda d: not d.find_element(By.ID, "risposte").get_attribute("hidden"))
before = page.memory()
answer_held(driver, 600, 33)
grown = page.memory() - before
page.close()
print("site, each file gzipped: %.1f KiB (at most 48)" % (size / 1024))
print("phrase prompt after navigation: %.0f ms, median of %d (at most 300)"
      % (statistics.median(times), runs))
print("an answer after 5,000: %.2f ms, after 10: %.2f ms, %.2f times as long (at most 2)"
      % (late, early, late / early))
print("memory after 600 answers at 30 a second: %+.0f MiB" % (grown / 2 ** 20))
