"""The page served on 127.0.0.1 and a headless browser to drive it, for the page's tests and its
budgets: Debian's Chromium through selenium and chromedriver, or Debian's Firefox ESR through
its own Marionette (page/marionette.py), behind one interface, Page. Each browser runs with a
profile and a HOME of its own; as root, where Chromium will not start otherwise, Chromium runs
without its sandbox."""

import abc
import functools
import http.server
import os
import shutil
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.remote.webelement import WebElement

from page.marionette import Firefox as _Marionette


class Keys:
    """WebDriver's codes for the keys that send no character, which Element.send_keys and
    Page.press take among the text."""

    BACKSPACE, TAB, ENTER, SHIFT, CONTROL, ALT, ESCAPE = (
        "\ue003", "\ue004", "\ue007", "\ue008", "\ue009", "\ue00a", "\ue00c")
    SPACE, PAGE_UP, PAGE_DOWN, END, HOME = "\ue00d", "\ue00e", "\ue00f", "\ue010", "\ue011"
    DELETE = "\ue017"
    ARROW_LEFT, ARROW_UP, ARROW_RIGHT, ARROW_DOWN = "\ue012", "\ue013", "\ue014", "\ue015"
    META = "\ue03d"
    MODIFIERS = (SHIFT, CONTROL, ALT, META)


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


def _descendants(root):
    """The processes descended from `root`, each as its pid and its command line's words, which
    both browsers' children rewrite as one."""
    parents, lines = {}, {}
    for name in os.listdir("/proc"):
        try:
            with open("/proc/%s/stat" % name, encoding="ascii", errors="replace") as f:
                parents[int(name)] = int(f.read().rpartition(")")[2].split()[1])
            with open("/proc/%s/cmdline" % name, "rb") as f:
                lines[int(name)] = f.read().decode(errors="replace").replace("\0", " ")
        except (ValueError, OSError):  # not a process, or one that has ended
            continue
    found, frontier = {}, [root]
    while frontier:
        parent = frontier.pop()
        for pid, ppid in parents.items():
            if ppid == parent and pid not in found:
                found[pid] = lines.get(pid, "").split()
                frontier.append(pid)
    return found


def _rss(pids):
    """The resident memory of these processes together, in bytes; one that has ended counts 0."""
    total = 0
    for pid in pids:
        try:
            with open("/proc/%d/status" % pid, encoding="ascii") as f:
                total += next(int(line.split()[1]) for line in f if line.startswith("VmRSS:"))
        except (OSError, StopIteration):
            continue
    return total * 1024


def key_actions(keys):
    """WebDriver's actions of one keyboard typing `keys` as Element.send_keys would: a modifier
    is held from where it stands to the end; every other key is pressed and let go."""
    down = []
    for key in keys:
        down.append({"type": "keyDown", "value": key})
        if key not in Keys.MODIFIERS:
            down.append({"type": "keyUp", "value": key})
    held = [a["value"] for a in down if a["value"] in Keys.MODIFIERS]
    return [{"type": "key", "id": "keyboard",
             "actions": down + [{"type": "keyUp", "value": k} for k in reversed(held)]}]


class Page(abc.ABC):
    """A server of `site` and one browser on it, until close(). Its elements have click(),
    send_keys(text), text, attribute(name) (as the document has it, or None), property(name),
    rect(), displayed(), selected(), find(css) and find_all(css)."""

    name = ""

    def __init__(self, site):
        self.server, self.origin = serve(site)

    def wait(self, condition, timeout=10, message="the page never got there"):
        """Polls condition() until it is true; fails with message after timeout seconds."""
        deadline = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > deadline:
                raise AssertionError("%s, after %g s in %s" % (message, timeout, self.name))
            time.sleep(0.05)

    def memory(self):
        """The resident memory of the browser's content processes, where pages run, in bytes.
        Only the page's own process changes while one page is used, so that two readings give
        that page's growth."""
        return _rss(pid for pid, line in _descendants(self._root()).items()
                    if self._is_content(line))

    def close(self):
        self.server.shutdown()

    # What each browser serves in its own way.

    @abc.abstractmethod
    def open(self, url):
        """Navigates to url, and returns once it has loaded."""

    @abc.abstractmethod
    def js(self, script, *args):
        """The value of script, a function's body, run in the page with these arguments;
        elements go in and come out as elements."""

    @abc.abstractmethod
    def js_async(self, script, *args):
        """The value script passes to its last argument, a function, within the script
        timeout."""

    @abc.abstractmethod
    def script_timeout(self, seconds):
        pass

    @abc.abstractmethod
    def find(self, css):
        """The document's first element that matches css."""

    @abc.abstractmethod
    def find_all(self, css):
        pass

    @abc.abstractmethod
    def active(self):
        """The element with the focus."""

    @abc.abstractmethod
    def press(self, keys):
        """Types keys (Keys among them) wherever the focus is, without moving it."""

    @abc.abstractmethod
    def viewport(self, width, height, scheme="light"):
        """The page's own window, of exactly this size, in this colour scheme."""

    @abc.abstractmethod
    def media(self, kind):
        """The page as printed ("print") or on the screen ("")."""

    @abc.abstractmethod
    def allow_clipboard(self):
        """navigator.clipboard.readText() answers without asking."""

    @abc.abstractmethod
    def screenshot(self, path):
        """The page's window as it stands, a PNG at path."""

    @abc.abstractmethod
    def _root(self):
        """The process the browser's processes descend from."""

    @staticmethod
    @abc.abstractmethod
    def _is_content(line):
        """Whether a process of this command line's words is one where pages run."""


class _Element:
    """A selenium element, with the interface of a Marionette one."""

    def __init__(self, element):
        self.element = element

    def __eq__(self, other):
        return isinstance(other, _Element) and self.element == other.element

    def __hash__(self):
        return hash(self.element)

    def click(self):
        self.element.click()

    def send_keys(self, text):
        self.element.send_keys(text)

    @property
    def text(self):
        return self.element.text

    def attribute(self, name):
        return self.element.get_dom_attribute(name)

    def property(self, name):
        return _wrap(self.element.get_property(name))

    def rect(self):
        return {k: self.element.rect[k] for k in ("x", "y", "width", "height")}

    def displayed(self):
        return self.element.is_displayed()

    def selected(self):
        return self.element.is_selected()

    def find(self, css):
        return _Element(self.element.find_element("css selector", css))

    def find_all(self, css):
        return [_Element(e) for e in self.element.find_elements("css selector", css)]


def _wrap(value):
    if isinstance(value, WebElement):
        return _Element(value)
    if isinstance(value, list):
        return [_wrap(v) for v in value]
    if isinstance(value, dict):
        return {k: _wrap(v) for k, v in value.items()}
    return value


def _unwrap(value):
    if isinstance(value, _Element):
        return value.element
    if isinstance(value, (list, tuple)):
        return [_unwrap(v) for v in value]
    if isinstance(value, dict):
        return {k: _unwrap(v) for k, v in value.items()}
    return value


class Chromium(Page):
    """Debian's Chromium, headless, through chromedriver; its selenium driver is `driver`, for
    what only Chromium has (its DevTools protocol)."""

    name = "Chromium"

    def __init__(self, site, width=360, height=800):
        super().__init__(site)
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

    def open(self, url):
        self.driver.get(url)

    def js(self, script, *args):
        return _wrap(self.driver.execute_script(script, *_unwrap(args)))

    def js_async(self, script, *args):
        return _wrap(self.driver.execute_async_script(script, *_unwrap(args)))

    def script_timeout(self, seconds):
        self.driver.set_script_timeout(seconds)

    def find(self, css):
        return _Element(self.driver.find_element("css selector", css))

    def find_all(self, css):
        return [_Element(e) for e in self.driver.find_elements("css selector", css)]

    def active(self):
        return _Element(self.driver.switch_to.active_element)

    def press(self, keys):
        self.driver.execute("actions", {"actions": key_actions(keys)})
        self.driver.execute("clearActionState")

    def viewport(self, width, height, scheme="light"):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-color-scheme", "value": scheme}]})

    def media(self, kind):
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": kind})

    def allow_clipboard(self):
        self.driver.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": self.origin,
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})

    def screenshot(self, path):
        self.driver.save_screenshot(path)

    def _root(self):
        return self.driver.service.process.pid

    @staticmethod
    def _is_content(line):
        return "--type=renderer" in line

    def close(self):
        self.driver.quit()
        super().close()
        shutil.rmtree(self.home, ignore_errors=True)


class Firefox(Page):
    """Debian's Firefox ESR, headless, through Marionette (`browser`)."""

    name = "Firefox"

    def __init__(self, site, width=360, height=800):
        super().__init__(site)
        # The clipboard open to the page, and performance.now() to the microsecond, not
        # rounded to the millisecond, for the times the tests print.
        self.browser = _Marionette(prefs={"dom.events.testing.asyncClipboard": True,
                                          "privacy.reduceTimerPrecision": False})
        try:
            # The browser's window keeps a width of 500 px and more unless told otherwise.
            self.browser.execute_in_chrome("""document.documentElement.style.minWidth = '0';
                                              document.documentElement.style.minHeight = '0';""")
            self.viewport(width, height)
        except BaseException:
            self.close()
            raise

    def open(self, url):
        self.browser.navigate(url)

    def js(self, script, *args):
        return self.browser.execute(script, *args)

    def js_async(self, script, *args):
        return self.browser.execute_async(script, *args)

    def script_timeout(self, seconds):
        self.browser.set_script_timeout(seconds)

    def find(self, css):
        return self.browser.find(css)

    def find_all(self, css):
        return self.browser.find_all(css)

    def active(self):
        return self.browser.active_element()

    def press(self, keys):
        self.browser.perform_actions(key_actions(keys))

    def viewport(self, width, height, scheme="light"):
        # The browser's window is that size and what its frame takes around the page. The
        # scheme is a pref, for every page.
        tries = 0
        while (inner := self.js("return [innerWidth, innerHeight, outerWidth, outerHeight]"))[
                :2] != [width, height]:
            if tries == 3:
                raise RuntimeError("Firefox's window does not take a page of %d x %d, but %r"
                                   % (width, height, inner[:2]))
            self.browser.set_window_size(width + inner[2] - inner[0],
                                         height + inner[3] - inner[1])
            tries += 1
        # 0 is dark, 1 light. The page takes it in its own time: this waits for its next frame
        # drawn in the scheme, so that a screenshot shows it.
        self.browser.execute_in_chrome(
            "Services.prefs.setIntPref('layout.css.prefers-color-scheme.content-override', "
            "arguments[0])", {"dark": 0, "light": 1}[scheme])
        self.wait(lambda: self.js("return matchMedia('(prefers-color-scheme: dark)').matches")
                  == (scheme == "dark"), 5, "the page never took the %s scheme" % scheme)
        self.js_async("requestAnimationFrame(() => requestAnimationFrame(arguments[0]))")

    def media(self, kind):
        self.browser.execute_in_chrome(
            "gBrowser.selectedBrowser.browsingContext.mediumOverride = arguments[0]", kind)

    def allow_clipboard(self):
        pass

    def screenshot(self, path):
        with open(path, "wb") as f:
            f.write(self.browser.screenshot())

    def _root(self):
        return self.browser.process.pid

    @staticmethod
    def _is_content(line):
        # The content processes for web pages, of the type "tab": not the browser's sockets,
        # media decoders or other utilities.
        return "-contentproc" in line and line[-1:] == ["tab"]

    def close(self):
        self.browser.quit()
        super().close()


BROWSERS = {"chromium": Chromium, "firefox": Firefox}


def answer_held(page, count, pause_ms):
    """At a yes/no question of the page, answers yes `count` times by keys on the dialogue,
    `pause_ms` after each next question: 33 is the speed of a key held down."""
    page.script_timeout(240)
    page.js_async("""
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


def begin_series(page, query=""):
    """Opens the page, gives it a phrase and waits for its first yes/no question."""
    page.open(page.origin + "/index.html" + query)
    page.wait(lambda: page.find("#frase").property("disabled") is False)
    page.find("#frase").send_keys("ciao mondo" + Keys.ENTER)
    page.wait(lambda: not page.find("#risposte").property("hidden"))


def held_growth(page):
    """At a yes/no question of the page, what 600 answers at a held key's speed add to the
    memory of the browser's pages, in bytes."""
    before = page.memory()
    answer_held(page, 600, 33)
    return page.memory() - before


def answer_times(page):
    """At a yes/no question of the page, answers yes 5,020 times by keys on the dialogue; the
    time per answer, from the key to the next question laid out, as the median of the 11th to
    30th answers and of the 5,001st to 5,020th, in ms, which a collection of garbage or another
    process now and then does not move."""
    page.script_timeout(240)
    return page.js_async("""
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
