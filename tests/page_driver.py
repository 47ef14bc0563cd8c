"""The page served on 127.0.0.1 and headless Chromium to drive it, for the page's test and its
budgets. Chromium is Debian's, found on the PATH, with a profile and a HOME of its own; as root,
where it will not start otherwise, it runs without its sandbox."""

import functools
import http.server
import os
import shutil
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


class _Quiet(http.server.SimpleHTTPRequestHandler):
    """Logs nothing, but keeps each request that failed in its server's `failed`."""

    def log_message(self, *args):
        pass

    def log_request(self, code="-", size="-"):
        if int(code) >= 400:
            self.server.failed.append((self.path, int(code)))


class Page:
    """A server of `site` and a browser, until close()."""

    def __init__(self, site, width=360, height=800):
        handler = functools.partial(_Quiet, directory=site)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.server.failed = []
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.origin = "http://127.0.0.1:%d" % self.server.server_address[1]
        self.home = tempfile.mkdtemp()
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
        # Without the background services, which this machine's closed network refuses.
        for flag in ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--window-size=%d,%d" % (width, height),
                     "--user-data-dir=" + self.home]:
            options.add_argument(flag)
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        service = Service(executable_path=shutil.which("chromedriver") or "/usr/bin/chromedriver",
                          env=dict(os.environ, HOME=self.home))
        self.driver = webdriver.Chrome(options=options, service=service)
        self.driver.set_window_size(width, height)
        self.viewport(width, height)

    def viewport(self, width, height, scheme="light"):
        """The page's own window, of exactly this size, in this colour scheme."""
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-color-scheme", "value": scheme}]})

    def close(self):
        self.driver.quit()
        self.server.shutdown()
        shutil.rmtree(self.home, ignore_errors=True)
