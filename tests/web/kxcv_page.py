"""The kxcv page in headless Chromium, used as a person uses it.

served(directory) serves build-web/ on a free loopback port; KxcvPage opens
the page in a Chromium and drops files on it, picks files with its picker,
types keys as keyboard events, composes Japanese text through input-method
events, and reads back the canvas and the files its download links offer."""
import base64
import contextlib
import functools
import http.server
import os
import tempfile
import threading

from chromium import Chromium


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    """Serves quietly; answers .wasm with the type asked for, and keeps
    every path asked for with its status."""
    wasm_type = "application/wasm"
    requests = None

    def guess_type(self, path):
        return self.wasm_type if path.endswith(".wasm") else super().guess_type(path)

    def log_request(self, code="-", size="-"):
        if self.requests is not None:
            self.requests.append((self.path, int(code) if str(code).isdigit() else code))

    def log_message(self, *args):
        pass


@contextlib.contextmanager
def served(directory, wasm_type="application/wasm", requests=None):
    """Serves directory on a free loopback port; requests, a list, gets
    (path, status) of each request."""
    handler = functools.partial(type("Handler", (QuietHandler,), {"wasm_type": wasm_type, "requests": requests}),
                                directory=directory)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield "http://127.0.0.1:%d/" % server.server_address[1]
    finally:
        server.shutdown()
        server.server_close()


# Keyboard events of the keys the tests type: key, code, Windows key code.
NAMED_KEYS = {
    "RETURN": ("Enter", "Enter", 13), "ESC": ("Escape", "Escape", 27),
    "BS": ("Backspace", "Backspace", 8), "TAB": ("Tab", "Tab", 9),
    "UP": ("ArrowUp", "ArrowUp", 38), "DOWN": ("ArrowDown", "ArrowDown", 40),
    "LEFT": ("ArrowLeft", "ArrowLeft", 37), "RIGHT": ("ArrowRight", "ArrowRight", 39),
    "HOME": ("Home", "Home", 36), "HELP": ("End", "End", 35),
    "ROLLUP": ("PageDown", "PageDown", 34), "ROLLDOWN": ("PageUp", "PageUp", 33),
    "INS": ("Insert", "Insert", 45), "DEL": ("Delete", "Delete", 46), "STOP": ("F12", "F12", 123),
}
NAMED_KEYS.update({"F%d" % n: ("F%d" % n, "F%d" % n, 111 + n) for n in range(1, 11)})


def char_key(c):
    """key, code, Windows key code and shift of a printable ASCII character
    on a US keyboard."""
    if c.isalpha():
        return c, "Key" + c.upper(), ord(c.upper()), c.isupper()
    if c.isdigit():
        return c, "Digit" + c, ord(c), False
    punctuation = {".": ("Period", 190, False), ",": ("Comma", 188, False), " ": ("Space", 32, False),
                   "\\": ("Backslash", 220, False), ":": ("Semicolon", 186, True),
                   "/": ("Slash", 191, False), "-": ("Minus", 189, False), '"': ("Quote", 222, True)}
    code, vk, shift = punctuation[c]
    return c, code, vk, shift


class KxcvPage:
    OWN_LINK = ":not(.contacts):not(.corrected)"  # a file's own download, not one made of it

    def __init__(self, url, browser=None):
        self.browser = browser or Chromium()
        self.own_browser = browser is None
        self.browser.navigate(url)
        self.browser.wait_for("typeof window.kxcvTest === 'object'", what="the page's script")

    def close(self):
        if self.own_browser:
            self.browser.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def js(self, expression, timeout=60):
        return self.browser.evaluate(expression, timeout)

    # ---- Files ----
    def drop(self, paths):
        """Drops host files on the page as the desktop's file manager does."""
        x, y = 320, 200
        data = {"items": [], "files": [os.path.abspath(p) for p in paths], "dragOperationsMask": 1}
        for kind in ("dragEnter", "dragOver", "drop"):
            self.browser.send("Input.dispatchDragEvent", type=kind, x=x, y=y, data=data)

    def pick(self, paths):
        """Chooses host files with the page's file picker."""
        document = self.browser.send("DOM.getDocument")
        node = self.browser.send("DOM.querySelector", nodeId=document["root"]["nodeId"], selector="#pick")
        self.browser.send("DOM.setFileInputFiles", nodeId=node["nodeId"],
                          files=[os.path.abspath(p) for p in paths])

    def drive_files(self, click=None):
        """name -> bytes of every file of the drive's list, downloaded by a
        click on its link as a person downloads it (or by click(selector),
        a person's own click or tap)."""
        with tempfile.TemporaryDirectory() as directory:
            self.browser.send("Browser.setDownloadBehavior", behavior="allow", downloadPath=directory,
                              eventsEnabled=True)
            # Each file's own link: the contacts and a corrected copy are no
            # files of the drive.
            names = self.js("[...document.querySelectorAll('#files a[download]%s')].map((a) => a.download)"
                            % self.OWN_LINK)
            for i in range(len(names)):
                selector = "#files li:nth-child(%d) a[download]%s" % (i + 1, self.OWN_LINK)
                if click:
                    self.js("document.querySelector(%r).scrollIntoView({block: 'center'})" % selector)
                    click(selector)
                else:
                    self.js("document.querySelector(%r).click()" % selector)
                while True:
                    event = self.browser.wait_event("Browser.downloadProgress")
                    if event["state"] == "completed":
                        break
                    if event["state"] == "canceled":
                        raise RuntimeError("the download of %s was cancelled" % names[i])
            files = {}
            for name in os.listdir(directory):
                with open(os.path.join(directory, name), "rb") as f:
                    files[name] = f.read()
            return files

    # ---- Pointer ----
    def centre(self, selector):
        """The centre of an element in the viewport, in CSS pixels."""
        return self.js("(() => { const r = document.querySelector(%r).getBoundingClientRect();"
                       " return [r.left + r.width / 2, r.top + r.height / 2]; })()" % selector)

    def on_top(self, selector):
        """Whether a click at the element's centre lands on it (nothing
        covers it)."""
        return self.js("(() => { const e = document.querySelector(%r), r = e.getBoundingClientRect();"
                       " const at = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);"
                       " return r.width > 0 && e.contains(at); })()" % selector)

    def click(self, selector):
        """A mouse click at the element's centre, as a person clicks."""
        x, y = self.centre(selector)
        for kind in ("mousePressed", "mouseReleased"):
            self.browser.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    def tap(self, selector):
        """A finger's tap at the element's centre."""
        x, y = self.centre(selector)
        self.browser.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        self.browser.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def choose_by(self, press, selector, paths):
        """Presses a control that opens the file chooser (click or tap) and
        chooses host files in it."""
        self.browser.send("Page.setInterceptFileChooserDialog", enabled=True)
        press(selector)
        opened = self.browser.wait_event("Page.fileChooserOpened")
        self.browser.send("DOM.setFileInputFiles", backendNodeId=opened["backendNodeId"],
                          files=[os.path.abspath(p) for p in paths])

    def written_names(self):
        return set(self.js("[...document.querySelectorAll('#files li.written a%s')].map(a => a.download)"
                           % self.OWN_LINK))

    # ---- The program ----
    def waits(self):
        return self.js("kxcvTest.waits")

    def wait_for_key_wait(self, more_than=0, timeout=60):
        self.browser.wait_for("kxcvTest.waits > %d" % more_than, timeout, "the program waiting for a key")

    def wait_for_exit(self, timeout=120):
        self.browser.wait_for("kxcvTest.exits.length > 0", timeout, "the program's end")
        return self.js("kxcvTest.exits[0]")

    def canvas_png(self):
        url = self.js("document.getElementById('screen').toDataURL('image/png')")
        return base64.b64decode(url.split(",", 1)[1])

    # ---- Keys ----
    def key(self, token, modifiers=0):
        """Presses and releases one key, named as in a key script."""
        if token.startswith("SHIFT+"):
            return self.key(token[6:], modifiers | 8)
        if token in NAMED_KEYS:
            key, code, vk = NAMED_KEYS[token]
            text = "\r" if token == "RETURN" else ""
        else:
            key, code, vk, shift = char_key(token)
            text = key
            if shift:
                modifiers |= 8
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                "windowsVirtualKeyCode": vk, "modifiers": modifiers}
        if text:
            down["text"] = text
        self.browser.send("Input.dispatchKeyEvent", **down)
        self.browser.send("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                          windowsVirtualKeyCode=vk, modifiers=modifiers)

    def keys(self, tokens):
        for token in tokens.split():
            self.key(token)

    def step(self, tokens, timeout=60):
        """Types keys one at a time, each after the program has taken the
        one before and waits again."""
        for token in tokens.split():
            waits = self.waits()
            self.key(token)
            self.wait_for_key_wait(waits, timeout)

    def type_text(self, text):
        for c in text:
            self.key(c)

    def compose(self, text):
        """Japanese text as an input method gives it: the composition grows,
        then is committed."""
        for n in range(1, len(text) + 1):
            # The key the input method takes for itself comes first, as key
            # code 229 (the program must not get it).
            self.browser.send("Input.dispatchKeyEvent", type="rawKeyDown", key="j", code="KeyJ",
                              windowsVirtualKeyCode=229)
            self.browser.send("Input.dispatchKeyEvent", type="keyUp", key="j", code="KeyJ",
                              windowsVirtualKeyCode=229)
            self.browser.send("Input.imeSetComposition", text=text[:n], selectionStart=n, selectionEnd=n)
        self.browser.send("Input.insertText", text=text)
