#!/usr/bin/python3
"""The page's two budgets: the size of the site, each file gzipped, and how soon after
navigation the phrase prompt stands, in headless Chromium from a local server (median of RUNS
loads, 11 unless the environment says).

Usage: bench/web_budgets.py [SITE_DIR]    (default build-web/site)
"""

import functools
import gzip
import http.server
import os
import shutil
import statistics
import sys
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

site = sys.argv[1] if len(sys.argv) > 1 else "build-web/site"
runs = int(os.environ.get("RUNS", "11"))

size = 0
for name in sorted(os.listdir(site)):
    with open(os.path.join(site, name), "rb") as f:
        size += len(gzip.compress(f.read(), compresslevel=9, mtime=0))


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                         functools.partial(Quiet, directory=site))
threading.Thread(target=server.serve_forever, daemon=True).start()
home = tempfile.mkdtemp()
options = webdriver.ChromeOptions()
for flag in ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--user-data-dir=" + home]:
    options.add_argument(flag)
if os.geteuid() == 0:
    options.add_argument("--no-sandbox")
driver = webdriver.Chrome(options=options, service=Service(
    executable_path=shutil.which("chromedriver"), env=dict(os.environ, HOME=home)))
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
    driver.get("http://127.0.0.1:%d/index.html" % server.server_address[1])
    WebDriverWait(driver, 10).until(lambda d: d.execute_script("return window.promptAt"))
    times.append(driver.execute_script("return window.promptAt"))
driver.quit()
server.shutdown()
shutil.rmtree(home, ignore_errors=True)
print("site, each file gzipped: %.1f KiB (at most 48)" % (size / 1024))
print("phrase prompt after navigation: %.0f ms, median of %d (at most 300)"
      % (statistics.median(times), runs))
