"""A small client of Firefox's own remote protocol, Marionette, with the standard library alone:
Firefox started headless on a fresh profile, and the WebDriver commands the page's tests use.

Marionette speaks over TCP in packets of JSON, each its length in decimal, a colon, then the
JSON: a command is [0, id, name, parameters], its answer [1, id, error, result]. The profile lets
Firefox open no connection of its own: no update, telemetry, study or other background service,
which this machine's closed network would only refuse.
"""

import base64
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time

# The key under which WebDriver passes a reference to an element, both ways.
ELEMENT = "element-6066-11e4-a52e-4f735466cecf"

# Each pref as user.js sets it. Marionette's own recommended prefs come on top of these, but only
# once it is running; these hold from the start.
PREFS = {
    "marionette.port": 0,  # any free port, which Marionette writes to MarionetteActivePort
    "remote.prefs.recommended": True,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.page": 0,
    "browser.startup.homepage": "about:blank",
    "browser.startup.homepage_override.mstone": "ignore",
    "startup.homepage_welcome_url": "about:blank",
    "startup.homepage_welcome_url.additional": "",
    "browser.aboutwelcome.enabled": False,
    "browser.newtabpage.enabled": False,
    "browser.newtab.preload": False,
    "browser.sessionstore.resume_from_crash": False,
    "toolkit.startup.max_resumed_crashes": -1,
    # Updates, of Firefox, its add-ons, its search engines, its media plug-ins and its settings.
    "app.update.disabledForTesting": True,
    "app.update.auto": False,
    "app.update.checkInstallTime": False,
    "extensions.update.enabled": False,
    "extensions.getAddons.cache.enabled": False,
    "extensions.blocklist.enabled": False,
    "extensions.systemAddon.update.enabled": False,
    "browser.search.update": False,
    "media.gmp-manager.updateEnabled": False,
    "media.gmp-manager.url": "",
    "services.settings.server": "data:,#remote-settings-dummy/v1",  # an empty one is the default
    "browser.region.update.enabled": False,
    "browser.region.network.url": "",
    # Telemetry, studies and the reports of health and of crashes.
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "datareporting.usage.uploadEnabled": False,
    "toolkit.telemetry.enabled": False,
    "toolkit.telemetry.unified": False,
    "toolkit.telemetry.archive.enabled": False,
    "toolkit.telemetry.server": "",
    "app.normandy.enabled": False,
    "app.normandy.api_url": "",
    "app.shield.optoutstudies.enabled": False,
    "browser.crashReports.unsubmittedCheck.enabled": False,
    "browser.tabs.crashReporting.sendReport": False,
    # The other background services: safe browsing's lists, the captive portal's and the
    # connectivity's probes, DNS over HTTPS, prefetches and speculative connections, location,
    # accounts, and the new tab's feeds.
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "browser.safebrowsing.blockedURIs.enabled": False,
    "browser.safebrowsing.update.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "network.trr.mode": 5,
    "network.dns.disablePrefetch": True,
    "network.prefetch-next": False,
    "network.http.speculative-parallel-limit": 0,
    "network.predictor.enabled": False,
    "security.OCSP.enabled": 0,
    "geo.provider.network.url": "",
    "identity.fxaccounts.enabled": False,
    "extensions.pocket.enabled": False,
    "browser.discovery.enabled": False,
    "browser.topsites.contile.enabled": False,
    "browser.newtabpage.activity-stream.feeds.system.topstories": False,
    "browser.newtabpage.activity-stream.feeds.snippets": False,
    "browser.newtabpage.activity-stream.telemetry": False,
    "browser.ping-centre.telemetry": False,
}


class MarionetteError(Exception):
    """An error Firefox answered a command with: its WebDriver error code, and its message."""

    def __init__(self, command, error):
        self.error = error.get("error", "")
        super().__init__("%s: %s: %s" % (command, self.error, error.get("message", "")))


class Element:
    """An element of the page, by its reference."""

    def __init__(self, browser, reference):
        self.browser, self.reference = browser, reference

    def __eq__(self, other):
        return isinstance(other, Element) and self.reference == other.reference

    def __hash__(self):
        return hash(self.reference)

    def __repr__(self):
        return "Element(%s)" % self.reference

    def _command(self, method, **parameters):
        return self.browser.command(method, id=self.reference, **parameters)

    def click(self):
        self._command("WebDriver:ElementClick")

    def send_keys(self, text):
        """Focuses the element and types text, WebDriver's keys (page_driver.Keys) among it."""
        self._command("WebDriver:ElementSendKeys", text=text)

    @property
    def text(self):
        return self._command("WebDriver:GetElementText")["value"]

    def attribute(self, name):
        """The attribute as the document has it, or None."""
        return self._command("WebDriver:GetElementAttribute", name=name)["value"]

    def property(self, name):
        return self.browser._from_json(
            self._command("WebDriver:GetElementProperty", name=name)["value"])

    def rect(self):
        """Its x, y, width and height, in CSS pixels of the document."""
        rect = self._command("WebDriver:GetElementRect")
        return {k: rect[k] for k in ("x", "y", "width", "height")}

    def displayed(self):
        return self._command("WebDriver:IsElementDisplayed")["value"]

    def selected(self):
        return self._command("WebDriver:IsElementSelected")["value"]

    def find(self, css):
        return self.browser.find(css, self)

    def find_all(self, css):
        return self.browser.find_all(css, self)


class Firefox:
    """Firefox, headless, on a profile of its own and a HOME of its own, until quit()."""

    def __init__(self, binary=None, prefs=None, timeout=60):
        self.home = tempfile.mkdtemp(prefix="marionette-")
        self.profile = os.path.join(self.home, "profile")
        os.mkdir(self.profile)
        with open(os.path.join(self.profile, "user.js"), "w", encoding="utf-8") as f:
            for name, value in dict(PREFS, **(prefs or {})).items():
                f.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
        binary = binary or shutil.which("firefox-esr") or shutil.which("firefox")
        # A release takes services.settings.server only where this variable is set.
        env = dict(os.environ, HOME=self.home, MOZ_CRASHREPORTER_DISABLE="1",
                   MOZ_HEADLESS="1", MOZ_REMOTE_SETTINGS_DEVTOOLS="1")
        # System access lets execute_in_chrome() reach the browser's own window.
        self.process = subprocess.Popen(
            [binary, "-marionette", "-remote-allow-system-access", "-headless", "-no-remote",
             "-profile", self.profile],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.socket, self.last_id, self.buffer = None, 0, b""
        try:
            self._connect(timeout)
            self.command("WebDriver:NewSession", capabilities={"alwaysMatch": {
                "pageLoadStrategy": "normal", "unhandledPromptBehavior": "ignore"}})
        except BaseException:
            self.quit()
            raise

    def _connect(self, timeout):
        """Connects to Marionette once it listens, and reads its greeting."""
        deadline = time.monotonic() + timeout
        active_port = os.path.join(self.profile, "MarionetteActivePort")
        while True:
            if self.process.poll() is not None:
                raise RuntimeError("firefox ended with %d before Marionette listened"
                                   % self.process.returncode)
            try:
                with open(active_port, encoding="ascii") as f:
                    port = int(f.read())
                connection = socket.create_connection(("127.0.0.1", port), timeout=5)
                break
            except (OSError, ValueError):
                if time.monotonic() > deadline:
                    raise TimeoutError("Marionette never listened")
                time.sleep(0.1)
        self.socket = connection
        connection.settimeout(None)
        greeting = self._receive()
        if greeting.get("marionetteProtocol") != 3:
            raise RuntimeError("not Marionette's protocol 3: %r" % greeting)

    def _receive(self):
        while b":" not in self.buffer:
            self._read()
        length, _, self.buffer = self.buffer.partition(b":")
        while len(self.buffer) < int(length):
            self._read()
        packet, self.buffer = self.buffer[:int(length)], self.buffer[int(length):]
        return json.loads(packet)

    def _read(self):
        data = self.socket.recv(1 << 16)
        if not data:
            raise ConnectionError("Marionette closed the connection")
        self.buffer += data

    def command(self, method, **parameters):
        """Sends one command and returns its result, or raises its error."""
        self.last_id += 1
        packet = json.dumps([0, self.last_id, method, parameters]).encode()
        self.socket.sendall(b"%d:%s" % (len(packet), packet))
        while True:
            answer = self._receive()
            if answer[0] == 1 and answer[1] == self.last_id:
                break
        if answer[2]:
            raise MarionetteError(method, answer[2])
        return answer[3]

    def _element(self, reference):
        return Element(self, reference[ELEMENT])

    def _to_json(self, value):
        if isinstance(value, Element):
            return {ELEMENT: value.reference}
        if isinstance(value, (list, tuple)):
            return [self._to_json(v) for v in value]
        if isinstance(value, dict):
            return {k: self._to_json(v) for k, v in value.items()}
        return value

    def _from_json(self, value):
        if isinstance(value, list):
            return [self._from_json(v) for v in value]
        if isinstance(value, dict):
            if ELEMENT in value:
                return self._element(value)
            return {k: self._from_json(v) for k, v in value.items()}
        return value

    def navigate(self, url):
        self.command("WebDriver:Navigate", url=url)

    def find(self, css, under=None):
        """The first element that matches css, in the document or under the element `under`."""
        return self._element(self.command("WebDriver:FindElement", using="css selector",
                                          value=css, **self._under(under))["value"])

    def find_all(self, css, under=None):
        return [self._element(e) for e in self.command(
            "WebDriver:FindElements", using="css selector", value=css, **self._under(under))]

    @staticmethod
    def _under(element):
        return {"element": element.reference} if element else {}

    def active_element(self):
        return self._element(self.command("WebDriver:GetActiveElement")["value"])

    def execute(self, script, *args):
        """The value of script, a function's body, run in the page with arguments args."""
        return self._from_json(self.command(
            "WebDriver:ExecuteScript", script=script, args=self._to_json(args))["value"])

    def execute_async(self, script, *args):
        """The value script passes to its last argument, a function, within the script timeout."""
        return self._from_json(self.command(
            "WebDriver:ExecuteAsyncScript", script=script, args=self._to_json(args))["value"])

    def execute_in_chrome(self, script, *args):
        """The value of script run in the browser's own window, with its privileges: where
        Services.prefs and gBrowser are."""
        self.command("Marionette:SetContext", value="chrome")
        try:
            return self.execute(script, *args)
        finally:
            self.command("Marionette:SetContext", value="content")

    def set_script_timeout(self, seconds):
        self.command("WebDriver:SetTimeouts", script=int(seconds * 1000))

    def perform_actions(self, actions):
        """WebDriver's input sources and their actions, as its Perform Actions takes them; then
        every key and button they left down is released."""
        self.command("WebDriver:PerformActions", actions=actions)
        self.command("WebDriver:ReleaseActions")

    def set_window_size(self, width, height):
        return self.command("WebDriver:SetWindowRect", width=width, height=height)

    def screenshot(self):
        """The page's viewport as it stands, a PNG."""
        return base64.b64decode(self.command("WebDriver:TakeScreenshot", full=False)["value"])

    def quit(self):
        """Ends the session and Firefox, and removes its profile."""
        try:
            if self.socket:
                self.command("Marionette:Quit", flags=["eForceQuit"])
                self.socket.close()
            else:
                self.process.terminate()
        except (OSError, MarionetteError):
            pass
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.home, ignore_errors=True)
