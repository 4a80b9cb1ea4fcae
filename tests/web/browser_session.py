"""A headless browser driven over a WebSocket protocol: what the DevTools
protocol (Chromium) and WebDriver BiDi (Firefox) share.

A subclass starts its browser (the command, a fresh profile), connects in
_connect(), tells an answer's error (_error_of) and takes the events
(_event); this class numbers the commands, waits for their answers with a
time limit, and ends the browser and removes its profile."""
import asyncio
import json
import shutil
import subprocess
import time


class BrowserSession:
    def __init__(self, args, profile, env=None, stderr=subprocess.DEVNULL):
        self.profile = profile
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=stderr, env=env)
        self.loop = asyncio.new_event_loop()
        self.socket = None
        self.reader = None
        self.next_id = 0
        self.pending = {}
        self.console = []
        self.started()
        try:
            self.loop.run_until_complete(self._connect())
        except BaseException:
            self.close()
            raise

    def started(self):
        """Runs once the browser's process is there, before the connection."""

    async def _connect(self):
        raise NotImplementedError

    def _error_of(self, answer):
        """The exception an answer carries, or None."""
        raise NotImplementedError

    def _event(self, message):
        """A message that answers no command."""

    async def _read(self):
        async for text in self.socket:
            message = json.loads(text)
            if "id" not in message:
                self._event(message)
                continue
            future = self.pending.pop(message["id"], None)
            if future and not future.done():
                error = self._error_of(message)
                if error:
                    future.set_exception(error)
                else:
                    future.set_result(message.get("result", {}))

    async def _send(self, method, params):
        self.next_id += 1
        future = self.loop.create_future()
        self.pending[self.next_id] = future
        await self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        return await asyncio.wait_for(future, 60)

    def send(self, method, **params):
        return self.loop.run_until_complete(self._send(method, params))

    def evaluate(self, expression):
        raise NotImplementedError

    def wait_for(self, expression, timeout=30, what=None):
        """Waits until a JavaScript expression is true."""
        deadline = time.monotonic() + timeout
        while not self.evaluate(expression):
            if time.monotonic() > deadline:
                raise TimeoutError("%s: not true within %g s" % (what or expression, timeout))
            self.sleep(0.02)

    def sleep(self, seconds):
        self.loop.run_until_complete(asyncio.sleep(seconds))

    async def _end(self):
        """Says goodbye on the connection before it closes."""

    def close(self):
        try:
            if self.socket is not None:
                try:
                    self.loop.run_until_complete(asyncio.wait_for(self._end(), 5))
                except Exception:
                    pass
                self.loop.run_until_complete(self.socket.close())
        except Exception:
            pass
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.process.stderr:
            self.process.stderr.close()
        self.loop.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
