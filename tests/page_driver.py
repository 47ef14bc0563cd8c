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


def serve(site):
    """A server of `site` on 127.0.0.1, in a thread of its own, and its origin."""
    handler = functools.partial(_Quiet, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.failed = []
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d" % server.server_address[1]


class Page:
    """A server of `site` and a browser, until close()."""

    def __init__(self, site, width=360, height=800):
        self.server, self.origin = serve(site)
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

    def grant_clipboard(self):
        """Lets the page write and read the clipboard."""
        self.driver.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": self.origin,
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})

    def print_media(self, on):
        """The page laid out for print, or for the screen again."""
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print" if on else ""})

    def memory(self):
        """The memory the browser holds, in bytes: the resident size of all its processes."""
        return _resident(self.driver.service.process.pid)

    def close(self):
        self.driver.quit()
        self.server.shutdown()
        shutil.rmtree(self.home, ignore_errors=True)


def _resident(pid):
    """The resident bytes of process `pid`'s descendants, from /proc."""
    children = {}
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/stat" % entry, encoding="ascii") as f:
                parent = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, ValueError, IndexError):
            continue
        children.setdefault(parent, []).append(int(entry))
    total, todo = 0, list(children.get(pid, []))
    while todo:
        child = todo.pop()
        todo += children.get(child, [])
        try:
            with open("/proc/%d/statm" % child, encoding="ascii") as f:
                total += int(f.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")
        except OSError:
            pass
    return total


def answer_held(driver, count, pause_ms):
    """At a yes/no question of the page, answers yes `count` times by keys on the dialogue,
    `pause_ms` after each next question: 33 is the speed of a key held down."""
    driver.set_script_timeout(240)
    driver.execute_async_script("""
        const [count, pause, done] = arguments, dialogo = document.getElementById('dialogo');
        const risposte = document.getElementById('risposte');
        const wait = (ms) => new Promise((r) => setTimeout(r, ms));
        (async () => {
            for (let i = 0; i < count; ++i) {
                dialogo.dispatchEvent(new KeyboardEvent('keydown',
                    {key: 's', bubbles: true, cancelable: true}));
                while (risposte.hidden) await wait(0);
                await wait(pause);
            }
            done();
        })();""", count, pause_ms)


def answer_times(driver):
    """At a yes/no question of the page, answers yes 5,020 times by keys on the dialogue; the
    time per answer, from the key to the next question laid out, as the median of the 11th to
    30th answers and of the 5,001st to 5,020th, in ms, which a collection of garbage or another
    process now and then does not move."""
    driver.set_script_timeout(240)
    return driver.execute_async_script("""
        const done = arguments[0], dialogo = document.getElementById('dialogo');
        const risposte = document.getElementById('risposte');
        const channel = new MessageChannel();
        const next = () => new Promise((r) => { channel.port1.onmessage = r;
                                                channel.port2.postMessage(0); });
        async function answer() {
            dialogo.dispatchEvent(new KeyboardEvent('keydown',
                {key: 's', bubbles: true, cancelable: true}));
            while (risposte.hidden) await next();
            return document.body.offsetHeight;
        }
        async function median(count) {
            const times = [];
            for (let i = 0; i < count; ++i) {
                const t = performance.now();
                await answer();
                times.push(performance.now() - t);
            }
            return times.sort((a, b) => a - b)[count >> 1];
        }
        (async () => {
            const times = [];
            await median(10);
            times.push(await median(20));
            await median(5000 - 30);
            times.push(await median(20));
            done(times);
        })();""")
