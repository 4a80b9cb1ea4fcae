"""Headless Firefox driven over WebDriver BiDi.

Firefox() starts Debian's firefox-esr with a fresh profile and its remote
agent on a free port (--remote-debugging-port=0; the port it took is read
from its stderr), opens a BiDi session and uses its first tab. Its one-shot
--screenshot is taken at load, before a page's scripts have run; here the
page runs as long as a test needs, and screenshots are taken when asked."""
import asyncio
import base64
import json
import os
import re
import subprocess
import tempfile
import threading
import time

import websockets

from browser_session import BrowserSession

FIREFOX = "/usr/bin/firefox-esr"


class BidiError(Exception):
    pass


class Firefox(BrowserSession):
    def __init__(self, width=1280, height=800):
        profile = tempfile.mkdtemp(prefix="kxcv-firefox-")
        # A quiet profile: no first-run pages, updates or telemetry, and
        # downloads into a folder of the test without asking.
        self.downloads = os.path.join(profile, "downloads")
        os.makedirs(self.downloads)
        prefs = {
            "browser.shell.checkDefaultBrowser": False, "browser.startup.homepage_override.mstone": "ignore",
            "datareporting.policy.dataSubmissionEnabled": False, "toolkit.telemetry.reportingpolicy.firstRun": False,
            "app.update.disabledForTesting": True, "browser.aboutwelcome.enabled": False,
            "browser.download.folderList": 2, "browser.download.dir": self.downloads,
            "browser.download.useDownloadDir": True, "browser.download.always_ask_before_handling_new_types": False,
            "media.autoplay.default": 0,
        }
        with open(os.path.join(profile, "user.js"), "w") as f:
            for name, value in prefs.items():
                f.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
        args = [FIREFOX, "--headless", "--no-remote", "--profile", profile, "--remote-debugging-port=0",
                "--width=%d" % width, "--height=%d" % height, "about:blank"]
        env = dict(os.environ, MOZ_CRASHREPORTER_DISABLE="1")
        self.port = None
        self.port_found = threading.Event()
        super().__init__(args, profile, env=env, stderr=subprocess.PIPE)

    # The remote agent says on stderr which port it took.
    def started(self):
        threading.Thread(target=self._watch_stderr, daemon=True).start()

    def _watch_stderr(self):
        for line in iter(self.process.stderr.readline, b""):
            found = re.search(rb"WebDriver BiDi listening on ws://[^:]+:(\d+)", line)
            if found and self.port is None:
                self.port = int(found.group(1))
                self.port_found.set()

    async def _connect(self):
        deadline = time.monotonic() + 60
        while not self.port_found.is_set():
            if self.process.poll() is not None:
                raise RuntimeError("firefox ended at start with %d" % self.process.returncode)
            if time.monotonic() > deadline:
                raise RuntimeError("firefox did not open its remote agent")
            await asyncio.sleep(0.05)
        self.socket = await websockets.connect("ws://127.0.0.1:%d/session" % self.port, max_size=None)
        self.reader = self.loop.create_task(self._read())
        await self._send("session.new", {"capabilities": {}})
        await self._send("session.subscribe", {"events": ["log.entryAdded"]})
        tree = await self._send("browsingContext.getTree", {})
        self.context = tree["contexts"][0]["context"]

    def _error_of(self, answer):
        if answer.get("type") != "error":
            return None
        return BidiError("%s: %s" % (answer.get("error"), answer.get("message")))

    def _event(self, message):
        if message.get("method") == "log.entryAdded":
            entry = message["params"]
            self.console.append((entry.get("level"), entry.get("text")))

    async def _end(self):
        await self._send("session.end", {})

    def navigate(self, url):
        self.send("browsingContext.navigate", context=self.context, url=url, wait="complete")

    def evaluate(self, expression):
        """The value of a JavaScript expression (awaited when a promise),
        passed through JSON."""
        result = self.send("script.evaluate", expression="(async () => JSON.stringify(await (%s)))()" % expression,
                           target={"context": self.context}, awaitPromise=True)
        if result.get("type") == "exception":
            raise BidiError(result["exceptionDetails"].get("text"))
        value = result["result"].get("value")
        return None if value is None else json.loads(value)

    def keys(self, tokens):
        """Presses keys as the keyboard does: a script's key names or single
        characters."""
        named = {"RETURN": "\uE007", "ESC": "\uE00C", "TAB": "\uE004", "BS": "\uE003",
                 "LEFT": "\uE012", "UP": "\uE013", "RIGHT": "\uE014", "DOWN": "\uE015"}
        actions = []
        for token in tokens.split():
            value = named.get(token, token)
            actions += [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]
        self.send("input.performActions", context=self.context,
                  actions=[{"type": "key", "id": "keyboard", "actions": actions}])

    def screenshot(self):
        return base64.b64decode(self.send("browsingContext.captureScreenshot", context=self.context)["data"])
