"""Headless Chromium driven through its DevTools protocol.

Chromium() starts the system's Chromium with a fresh profile on a free
debugging port and opens one page; its methods send protocol commands and
wait for events, each with a time limit. Debian's websockets module speaks
to the browser; nothing else is needed."""
import asyncio
import base64
import json
import os
import subprocess
import tempfile
import time
import urllib.request

import websockets

from browser_session import BrowserSession

CHROMIUM = "/usr/bin/chromium"


class ProtocolError(Exception):
    pass


class Chromium(BrowserSession):
    def __init__(self, width=1280, height=800):
        profile = tempfile.mkdtemp(prefix="kxcv-chromium-")
        args = [CHROMIUM, "--headless", "--disable-gpu", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--user-data-dir=" + profile,
                "--remote-debugging-port=0", "--remote-debugging-address=127.0.0.1",
                "--autoplay-policy=no-user-gesture-required",
                "--window-size=%d,%d" % (width, height)]
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        args.append("about:blank")
        self.events = []
        self.event_arrived = None
        super().__init__(args, profile)

    # The browser writes its port into the profile once it listens.
    async def _connect(self):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if self.process.poll() is not None:
                raise RuntimeError("chromium ended at start with %d" % self.process.returncode)
            if time.monotonic() > deadline:
                raise RuntimeError("chromium did not open its debugging port")
            await asyncio.sleep(0.05)
        with open(port_file) as f:
            port = int(f.read().split()[0])
        with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port, timeout=10) as answer:
            targets = json.load(answer)
        page = next(t for t in targets if t["type"] == "page")
        self.socket = await websockets.connect(page["webSocketDebuggerUrl"], max_size=None)
        self.event_arrived = asyncio.Event()
        self.reader = self.loop.create_task(self._read())
        await self._send("Runtime.enable", {})
        await self._send("Page.enable", {})

    def _error_of(self, answer):
        return ProtocolError(str(answer["error"])) if "error" in answer else None

    def _event(self, message):
        if message["method"] == "Runtime.consoleAPICalled":
            args = message["params"]["args"]
            self.console.append((message["params"]["type"],
                                 " ".join(str(a.get("value", a.get("description", ""))) for a in args)))
        elif message["method"] == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            self.console.append(("exception", details.get("exception", {}).get("description",
                                                                               details.get("text"))))
        self.events.append(message)
        self.event_arrived.set()

    def wait_event(self, method, timeout=30):
        """The next event of that name (events seen before count)."""
        async def wait():
            deadline = time.monotonic() + timeout
            while True:
                for i, event in enumerate(self.events):
                    if event["method"] == method:
                        del self.events[i]
                        return event["params"]
                self.event_arrived.clear()
                left = deadline - time.monotonic()
                if left <= 0:
                    raise TimeoutError("no %s within %g s" % (method, timeout))
                try:
                    await asyncio.wait_for(self.event_arrived.wait(), left)
                except asyncio.TimeoutError:
                    pass
        return self.loop.run_until_complete(wait())

    def evaluate(self, expression, timeout=60):
        """The value of a JavaScript expression (awaited when a promise)."""
        result = self.send("Runtime.evaluate", expression=expression, awaitPromise=True,
                           returnByValue=True, timeout=timeout * 1000)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise ProtocolError(details.get("exception", {}).get("description", details.get("text")))
        return result["result"].get("value")

    def navigate(self, url):
        self.events.clear()
        self.send("Page.navigate", url=url)
        self.wait_event("Page.loadEventFired")

    def screenshot(self):
        return base64.b64decode(self.send("Page.captureScreenshot", format="png")["data"])
