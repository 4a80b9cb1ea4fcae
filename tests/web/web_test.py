"""kxcv's web page in headless Chromium, against the native program.

web_test.py KXCV BUILD_WEB [TEST...]: KXCV is the native binary, BUILD_WEB
the directory scripts/web builds (kxcv.js, kxcv.wasm and the page). Each
test serves BUILD_WEB on a free loopback port, uses the page as a person
would (drops or picks files, types keys) and compares what it gives with
what the native program writes for the same input.
web_test.py --build ROOT builds the module (scripts/web --build-only).
Exit 77 (skipped) where Chromium, Emscripten or the websockets module is
missing, or where every test asked for was skipped (firefox-esr missing)."""
import base64
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SKIPPED = 77
sys.path.insert(0, os.path.join(ROOT, "bench"))

KXCV = BUILD_WEB = None


def missing():
    """What the browser tests need and this machine lacks."""
    lacking = []
    if not os.access("/usr/bin/chromium", os.X_OK):
        lacking.append("chromium")
    if shutil.which("emcc") is None and not os.path.exists("/usr/share/emscripten/emcc"):
        lacking.append("emscripten")
    try:
        import websockets  # noqa: F401
    except ImportError:
        lacking.append("python3-websockets")
    return lacking


def read(path):
    with open(path, "rb") as f:
        return f.read()


def files_of(directory):
    return {name: read(os.path.join(directory, name))
            for name in os.listdir(directory) if os.path.isfile(os.path.join(directory, name))}


def native(directory, *args, keys=None):
    """Runs the native kxcv in directory: --batch, or headless with keys."""
    argv = [KXCV] + (["--display=headless", "--keys=" + keys] if keys is not None else ["--batch"]) + list(args)
    return subprocess.run(argv, cwd=directory, capture_output=True, timeout=120)


class PageTest(unittest.TestCase):
    wasm_type = "application/wasm"  # what the server answers for kxcv.wasm

    def setUp(self):
        from kxcv_page import KxcvPage, served
        self.temp = tempfile.mkdtemp(prefix="kxcv-web-")
        self.addCleanup(shutil.rmtree, self.temp, True)
        self.requests = []
        self.server = served(BUILD_WEB, self.wasm_type, self.requests)
        self.url = self.server.__enter__()
        self.addCleanup(self.server.__exit__, None, None, None)
        browser = self.browser()
        self.addCleanup(browser.close)
        self.page = KxcvPage(self.url, browser)

    def browser(self):
        from chromium import Chromium
        return Chromium()

    def tearDown(self):
        # The page's own errors, to tell a page fault from a wrong result.
        errors = [text for kind, text in self.page.browser.console if kind in ("exception", "error")]
        if errors:
            print("page console:", *errors, sep="\n  ", file=sys.stderr)

    def folder(self, name, files):
        """A directory of the test with these files: name -> bytes."""
        path = os.path.join(self.temp, name)
        os.makedirs(path)
        for file_name, data in files.items():
            with open(os.path.join(path, file_name), "wb") as f:
                f.write(data)
        return path

    def given(self, directory):
        return [os.path.join(directory, name) for name in sorted(os.listdir(directory))]


def readme_section():
    """The README's words on the page, blanks made single."""
    text = read(os.path.join(ROOT, "README.md")).decode()
    section = text[text.index("## In a web browser"):]
    section = section[:section.index("\n## ", 3)]
    return " ".join(section.split())


def native_written(directory, *args):
    """The names the native --batch conversion writes or replaces in
    directory (a replaced file is a new one under the old name)."""
    def stamps():
        return {name: (os.stat(os.path.join(directory, name)).st_ino,
                       os.stat(os.path.join(directory, name)).st_mtime_ns)
                for name in os.listdir(directory)}
    before = stamps()
    run = native(directory, *args)
    if run.returncode != 0:
        raise AssertionError(run.stderr.decode())
    return {name for name, stamp in stamps().items() if before.get(name) != stamp}


def native_lines(directory, *args):
    """The kxcv: lines of the native --batch conversion in directory."""
    run = native(directory, *args)
    return run.returncode, [line for line in run.stderr.decode().splitlines() if line.startswith("kxcv: ")]


def address_book(entries=350):
    """An address book in both forms: CSV, and address data in pieces of
    160 entries as the program writes it."""
    import bench
    book = bench.make_entries(entries)
    return bench.csv_bytes(book), dict(bench.data_pieces(book))


class Conversion(PageTest):
    def test_address_data_to_csv_then_back_after_a_new_start(self):
        csv, pieces = address_book()
        given = dict(pieces, **{"KXmadd.K3": b'"old","csv","","","","",""\r\n'})
        expected = self.folder("native", given)
        self.assertEqual(native(expected).returncode, 0)
        after_first = files_of(expected)

        self.page.drop(self.given(self.folder("user", given)))
        self.page.wait_for_key_wait()
        self.page.keys("RETURN y y")
        self.assertEqual(self.page.wait_for_exit(), 255)
        self.assertEqual(self.page.drive_files(), after_first)
        self.assertEqual(self.page.written_names(), {"KXmadd.K3", "KXmadd.bak"})
        self.assertEqual(self.page.js("document.getElementById('exit').hidden"), False)

        # Started again, the program finds the drive as the first run left it.
        self.assertEqual(native(expected, "/M0").returncode, 0)
        waits = self.page.waits()
        self.page.js("document.getElementById('again').click()")
        self.page.wait_for_key_wait(waits)
        self.page.keys("M x y y")
        self.page.browser.wait_for("kxcvTest.exits.length > 1", 120, "the second run's end")
        self.assertEqual(self.page.js("kxcvTest.exits"), [255, 255])
        self.assertEqual(self.page.drive_files(), files_of(expected))

    def test_start_again_keeps_the_direction_of_a_csv_given_alone(self):
        csv, _ = address_book()
        given = {"KXmadd.K3": csv}
        expected = self.folder("native", given)
        for _ in range(2):
            self.assertEqual(native(expected, "/M0").returncode, 0)

        self.page.drop(self.given(self.folder("user", given)))
        self.page.wait_for_key_wait()
        for run in range(2):
            if run:
                waits = self.page.waits()
                self.page.js("document.getElementById('again').click()")
                self.page.wait_for_key_wait(waits)
            self.page.keys("RETURN y y")
            self.page.browser.wait_for("kxcvTest.exits.length > %d" % run, 120, "the program's end")
        self.assertEqual(self.page.js("kxcvTest.exits"), [255, 255])
        self.assertEqual(self.page.drive_files(), files_of(expected))

    def test_csv_to_address_data_in_pieces_with_the_mode_command(self):
        csv, _ = address_book()
        given = {"KXmadd.K3": csv, "KXmadd.DAT": b"old data\r\n", "KXmadd.001": b"old piece\r\n"}
        expected = self.folder("native", given)
        self.assertEqual(native(expected, "/M0").returncode, 0)

        self.page.pick(self.given(self.folder("user", given)))
        self.page.wait_for_key_wait()
        self.page.keys("M x y y")
        self.assertEqual(self.page.wait_for_exit(), 255)
        out = self.page.drive_files()
        self.assertEqual(sorted(out), sorted(files_of(expected)))
        for name, data in files_of(expected).items():
            self.assertEqual(out[name], data, name)
        self.assertIn("KXmadd.002", self.page.written_names())


class Folder(PageTest):
    """A local folder as drive A:, through the File System Access API. The
    browser's own private folder (navigator.storage) stands in for the one
    the user would pick: the same kind of handle, without a picker."""

    def folder_files(self):
        """name -> bytes of the folder, or None while a file is being written."""
        files = self.page.js("""(async () => {
          const out = {};
          for await (const [name, handle] of (await navigator.storage.getDirectory()).entries()) {
            if (handle.kind !== 'file') continue;
            const bytes = new Uint8Array(await (await handle.getFile()).arrayBuffer());
            let s = '';
            for (let i = 0; i < bytes.length; i += 0x8000)
              s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
            out[name] = btoa(s);
          }
          return out;
        })().catch(() => null)""")
        return files and {name: base64.b64decode(data) for name, data in files.items()}

    def test_the_conversion_is_written_back_into_the_folder(self):
        csv, _ = address_book()
        given = {"KXmadd.K3": csv, "KXmadd.DAT": b"old data\r\n", "KXmadd.001": b"old piece\r\n"}
        expected = self.folder("native", given)
        self.assertEqual(native(expected, "/M0").returncode, 0)
        self.assertEqual(self.page.js("document.getElementById('folder').hidden"), False)
        files = json.dumps({name: base64.b64encode(data).decode() for name, data in given.items()})
        self.page.js("""(async () => {
          const root = await navigator.storage.getDirectory();
          for (const [name, data] of Object.entries(%s)) {
            const out = await (await root.getFileHandle(name, { create: true })).createWritable();
            await out.write(Uint8Array.from(atob(data), (c) => c.charCodeAt(0)));
            await out.close();
          }
          window.showDirectoryPicker = async () => root;
          document.getElementById('folder').click();
        })()""" % files)
        self.page.wait_for_key_wait()
        self.page.keys("M x y y")
        self.assertEqual(self.page.wait_for_exit(), 255)
        want = files_of(expected)
        deadline = time.monotonic() + 20
        while self.folder_files() != want and time.monotonic() < deadline:
            self.page.browser.sleep(0.1)
        got = self.folder_files()
        self.assertEqual(sorted(got), sorted(want))
        for name in want:
            self.assertEqual(got[name], want[name], name)


class Canvas(PageTest):
    def screens_match(self, given, keys):
        """The canvas after one key (or none) against the native @png:
        snapshot."""
        from png_pixels import rgb_pixels
        native_dir = self.folder("native-%d" % len(os.listdir(self.temp)), given)
        run = native(native_dir, keys=" ".join(keys.split() + ["@png:shot.png", "ESC", "Q"]))
        self.assertTrue(os.path.exists(os.path.join(native_dir, "shot.png")), run.stderr)
        expected = rgb_pixels(read(os.path.join(native_dir, "shot.png")))
        waits = self.page.waits()
        if keys:
            self.page.keys(keys)
            self.page.wait_for_key_wait(waits)
        # Redrawn only on change: no frame while the program waits.
        frames = self.page.js("kxcvTest.frames")
        self.page.browser.sleep(0.3)
        self.assertEqual(self.page.js("kxcvTest.frames"), frames)
        got = rgb_pixels(self.page.canvas_png())
        self.assertEqual(got[:2], (640, 400))
        if got != expected:
            differ = sum(1 for i in range(0, len(got[2]), 3) if got[2][i:i + 3] != expected[2][i:i + 3])
            self.fail("%d of 256000 pixels differ after %r" % (differ, keys))

    def check_look(self, given):
        user = self.folder("user", given)
        self.page.drop(self.given(user))
        self.page.wait_for_key_wait()
        self.screens_match(given, "")
        self.screens_match(given, "RETURN")  # the Execute question over the menu

    def test_graphic_look(self):
        _, pieces = address_book(20)
        self.check_look(pieces)

    def test_text_look(self):
        _, pieces = address_book(20)
        self.check_look(dict(pieces, **{"KX.def": b"G-\r\n"}))


class Japanese(PageTest):
    def test_a_name_composed_in_the_input_method_names_the_output(self):
        _, pieces = address_book(20)
        expected = self.folder("native", pieces)
        self.assertEqual(native(expected, "/T住所録.K3").returncode, 0)

        self.page.drop(self.given(self.folder("user", pieces)))
        self.page.wait_for_key_wait()
        self.page.keys("F RETURN" + " BS" * len("A:\\KXmadd.K3"))
        self.page.compose("住所録")
        # A character without a Shift-JIS form is dropped, with the bell.
        self.page.browser.send("Input.insertText", text="😀")
        self.assertEqual(self.page.js("kxcvTest.bells"), 1)
        self.page.type_text(".K3")
        self.page.keys("RETURN RETURN y y")
        self.assertEqual(self.page.wait_for_exit(), 255)
        out = self.page.drive_files()
        self.assertEqual(self.page.written_names(), {"住所録.K3"})
        self.assertEqual(out["住所録.K3"], files_of(expected)["住所録.K3"])


class Keys(PageTest):
    # Keyboard event (key, code, Windows key code, modifiers: 2 Ctrl, 8
    # Shift) and the key the program gets.
    EVENTS = [
        (("Escape", "Escape", 27, 0), "ESC"), (("Enter", "Enter", 13, 0), "RETURN"),
        (("Backspace", "Backspace", 8, 0), "BS"), (("Tab", "Tab", 9, 0), "TAB"),
        (("Tab", "Tab", 9, 8), "SHIFT+TAB"), (("ArrowLeft", "ArrowLeft", 37, 0), "LEFT"),
        (("ArrowRight", "ArrowRight", 39, 8), "SHIFT+RIGHT"), (("ArrowUp", "ArrowUp", 38, 8), "SHIFT+UP"),
        (("PageDown", "PageDown", 34, 0), "ROLLUP"), (("PageUp", "PageUp", 33, 0), "ROLLDOWN"),
        (("Home", "Home", 36, 0), "HOME"), (("End", "End", 35, 0), "HELP"),
        (("Insert", "Insert", 45, 0), "INS"), (("Delete", "Delete", 46, 0), "DEL"),
        (("F12", "F12", 123, 0), "STOP"), (("F1", "F1", 112, 0), "F1"), (("F10", "F10", 121, 0), "F10"),
        (("e", "KeyE", 69, 2), "CTRL+E"), (("x", "KeyX", 88, 0), "x"), (("X", "KeyX", 88, 8), "X"),
        (('"', "Quote", 222, 8), '"\\""'), ((" ", "Space", 32, 0), "SPACE"),
        (("1", "Numpad1", 97, 0), "KP1"), (("1", "Digit1", 49, 0), "1"),
        (("Shift", "ShiftLeft", 16, 8), None),
    ]

    def test_pc_keys_and_the_on_page_keys_reach_the_program_as_pc98_keys(self):
        _, pieces = address_book(20)
        self.page.drop(self.given(self.folder("user", pieces)))
        self.page.wait_for_key_wait()
        # What the page types into the module, kept from the program (whose
        # answers to these keys would end it half-way).
        self.page.js("""(() => {
          kxcvTest.typed = [];
          kxcvTest.module.ccall = (name, result, types, args) => { kxcvTest.typed.push(args[0]); return 0; };
          // Whether the page kept each key from the browser (F1's help, F5's
          // reload, Tab's move of the focus).
          kxcvTest.kept = [];
          window.addEventListener('keydown', (e) => kxcvTest.kept.push(e.defaultPrevented));
        })()""")
        expected = []
        for (key, code, vk, modifiers), token in self.EVENTS:
            text = key if len(key) == 1 and not modifiers & 2 else "\r" if key == "Enter" else ""
            event = {"key": key, "code": code, "windowsVirtualKeyCode": vk, "modifiers": modifiers}
            self.page.browser.send("Input.dispatchKeyEvent", type="keyDown" if text else "rawKeyDown",
                                   text=text, **event)
            self.page.browser.send("Input.dispatchKeyEvent", type="keyUp", **event)
            if token:
                expected.append(token)
        for label in ("ROLL UP", "HELP", "HOME/CLR", "STOP", "f·3"):
            self.page.js("[...document.querySelectorAll('#pc98-keys button')]"
                         ".find((b) => b.textContent === %s).click()" % json.dumps(label))
        expected += ["ROLLUP", "HELP", "HOME", "STOP", "F3"]
        self.assertEqual(self.page.js("kxcvTest.typed"), expected)
        self.assertEqual(self.page.js("kxcvTest.kept"), [token is not None for _, token in self.EVENTS])
        self.assertEqual(self.page.js("document.activeElement.id"), "keys")
        # Each is a key the program's key scripts know: the native parser,
        # the module's own, takes them all (a bad one is exit 2).
        run = native(self.temp, keys=" ".join(expected))
        self.assertNotEqual(run.returncode, 2, run.stderr)


class Screen(PageTest):
    def test_the_screen_is_scaled_by_whole_numbers(self):
        _, pieces = address_book(20)
        self.page.drop(self.given(self.folder("user", pieces)))
        self.page.wait_for_key_wait()
        self.assertEqual(self.page.js("getComputedStyle(document.getElementById('screen')).imageRendering"),
                         "pixelated")
        # Viewports far from a scale's edge, and the scale each gives.
        for width, height, ratio, scale in ((1280, 800, 1, 1), (2600, 1400, 1, 3), (1000, 700, 2, 2)):
            self.page.browser.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                                   deviceScaleFactor=ratio, mobile=False)
            self.page.browser.sleep(0.3)
            size = self.page.js("(() => { const r = document.getElementById('screen').getBoundingClientRect();"
                                " return [r.width * devicePixelRatio, r.height * devicePixelRatio]; })()")
            self.assertEqual(size, [640 * scale, 400 * scale], (width, height, ratio))
        # Between a phone's width and a laptop's, the screen shrinks to its
        # column, clear of the drive's list and of the page's right edge.
        for width in (720, 900):
            self.page.browser.send("Emulation.setDeviceMetricsOverride", width=width, height=700,
                                   deviceScaleFactor=1, mobile=False)
            self.page.browser.sleep(0.3)
            screen_right, drive_left, page_width = self.page.js(
                "[document.getElementById('screen').getBoundingClientRect().right,"
                " document.getElementById('drive').getBoundingClientRect().left,"
                " document.documentElement.scrollWidth]")
            self.assertLessEqual(screen_right, drive_left, width)
            self.assertLessEqual(page_width, width)
            self.assertEqual(self.page.js("getComputedStyle(document.getElementById('screen')).imageRendering"),
                             "auto")


class Buzzer(PageTest):
    def clicks_after_a_key(self, settings):
        _, pieces = address_book(20)
        self.page.drop(self.given(self.folder("user", dict(pieces, **settings))))
        self.page.wait_for_key_wait()
        waits = self.page.waits()
        self.page.keys("RIGHT")
        self.page.wait_for_key_wait(waits)
        self.page.browser.sleep(0.2)
        return self.page.js("kxcvTest.buzzer")

    def test_the_key_click_with_b_plus(self):
        switches = self.clicks_after_a_key({"KX.def": b"B+\r\n"})
        self.assertEqual([s["on"] for s in switches], [True, False], switches)
        self.assertEqual(switches[0]["state"], "running")  # sounding, not only scheduled
        length = switches[1]["time"] - switches[0]["time"]
        self.assertGreater(length, 0.02, switches)  # a click is about 41 ms
        self.assertLess(length, 0.5, switches)
        # The wave it plays: 2000 Hz, half high, half low, a quarter of full
        # scale, over the one second that loops.
        rate, levels, high, rises = self.page.js("""(() => {
          const wave = kxcvTest.wave, s = wave.getChannelData(0);
          let high = 0, rises = 0;
          for (let i = 0; i < s.length; i++) {
            if (s[i] > 0) high++;
            if (s[i] > 0 && s[i - 1 < 0 ? s.length - 1 : i - 1] < 0) rises++;
          }
          return [wave.sampleRate, [...new Set(s)].sort(), high, rises];
        })()""")
        self.assertEqual(levels, [-0.25, 0.25])
        self.assertEqual(rises, 2000)
        self.assertLessEqual(abs(high - rate / 2), 2000)  # within a sample a period

    def test_no_click_without_it(self):
        self.assertEqual(self.clicks_after_a_key({}), [])

def screen_rect(page, selector):
    """An element's box in device pixels: left, top, width, height."""
    return [round(v) for v in page.js(
        "(() => { const r = document.querySelector(%r).getBoundingClientRect(), d = devicePixelRatio;"
        " return [r.left * d, r.top * d, r.width * d, r.height * d]; })()" % selector)]


def black_share(png, box):
    """The share of pure black pixels of a screenshot inside box."""
    from png_pixels import rgb_pixels
    width, _, rgb = rgb_pixels(png)
    left, top, w, h = box
    points = [(x, y) for y in range(top, top + h, 4) for x in range(left, left + w, 4)]
    black = sum(1 for x, y in points if rgb[(y * width + x) * 3:(y * width + x) * 3 + 3] == b"\0\0\0")
    return black / max(1, len(points))


class Landing(PageTest):
    def test_the_first_screen_asks_for_the_address_data_and_its_button_starts_kxcv(self):
        welcome = self.page.js("document.getElementById('welcome').innerText")
        self.assertIn("Drop KXmadd.DAT here", welcome)
        self.assertIn("Choose KXmadd.DAT", welcome)
        self.assertIn("KXmadd.K3", welcome)
        # The screen's place is no black rectangle.
        box = screen_rect(self.page, "#welcome")
        self.assertGreaterEqual(box[2:], [640, 400])
        self.assertLess(black_share(self.page.browser.screenshot(), box), 0.05)
        self.assertTrue(self.page.on_top("#welcome label[for=pick]"))

        _, pieces = address_book(20)
        user = self.folder("user", pieces)
        self.page.choose_by(self.page.click, "#welcome label[for=pick]", self.given(user))
        self.page.wait_for_key_wait()
        self.assertEqual(self.page.js("document.getElementById('welcome').hidden"), True)
        self.assertEqual(screen_rect(self.page, "#screen")[2:], [640, 400])
        self.assertEqual(self.page.js("document.activeElement.id"), "keys")


class Serving(PageTest):
    wasm_type = "application/octet-stream"

    def test_a_wasm_of_the_wrong_type_runs_with_a_note_in_the_console_only(self):
        _, pieces = address_book(20)
        self.page.drop(self.given(self.folder("user", pieces)))
        self.page.wait_for_key_wait()
        console = " ".join(text for _, text in self.page.browser.console)
        self.assertIn("streaming compile failed", console)
        self.assertEqual(self.page.js("document.getElementById('log').hidden"), True)
        self.assertNotIn("streaming", self.page.js("document.body.innerText"))
        # Every file the page asks for is there: the icon too. The fallback
        # fetches the module again, which the browser's cache may answer
        # with 304 (not modified): there all the same.
        asked = [path for path, _ in self.requests]
        self.assertIn("/kxcv.wasm", asked)
        self.assertEqual([r for r in self.requests if r[1] not in (200, 304)], [])
        self.assertTrue(self.page.js("!!document.querySelector('link[rel=icon]')"))


class Focus(PageTest):
    def test_keys_reach_the_program_after_a_click_on_download_but_not_from_a_text_field(self):
        _, pieces = address_book(20)
        self.page.drop(self.given(self.folder("user", pieces)))
        self.page.wait_for_key_wait()
        self.page.step("RETURN y")  # converted; the program asks whether to end
        self.page.browser.wait_for("!!document.querySelector('#files a[download=\"KXmadd.K3\"]')")
        with tempfile.TemporaryDirectory() as downloads:
            self.page.browser.send("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads,
                                   eventsEnabled=True)
            self.page.click("#files a[download='KXmadd.K3']")
            # The folder goes once the browser has finished writing in it.
            while self.page.browser.wait_event("Browser.downloadProgress")["state"] not in ("completed", "canceled"):
                pass
        self.assertEqual(self.page.js("document.activeElement.getAttribute('download')"), "KXmadd.K3")
        # A text field of the page keeps its keys: an n there would answer
        # no to the question.
        self.page.js("""(() => { const input = document.createElement('input');
          input.id = 'own'; document.body.append(input); input.focus(); })()""")
        self.page.keys("n")
        self.assertEqual(self.page.js("document.getElementById('own').value"), "n")
        self.page.click("#files a[download='KXmadd.K3']")
        self.page.keys("y")
        self.assertEqual(self.page.wait_for_exit(), 255)
        self.assertEqual(self.page.written_names(), {"KXmadd.K3"})


class Directions(PageTest):
    """Both directions as the README tells them: each case quotes its words
    (which must stand in the README as they are) and does what they say:
    the files given, how, the keys, and the native arguments of the same
    conversion."""
    CASES = [
        ("Drop `KXmadd.DAT` on the page (or press \"Choose KXmadd.DAT\"; several files at once, any names, "
         "its pieces `KXmadd.001` on too): kxcv starts on them with the default names, as in a terminal. "
         "Enter and y convert, y again ends, and `KXmadd.K3` appears in the list of drive A:",
         "data", "choose", "RETURN y y", []),
        ("The other way: drop `KXmadd.K3` alone, without `KXmadd.DAT`: kxcv starts in that direction, CSV to "
         "address data (as `kxcv /M0`), and Enter and y convert, y again ends; `KXmadd.DAT` appears in the "
         "list, with its pieces `KXmadd.001` on for a large book.",
         "csv", "drop", "RETURN y y", ["/M0"]),
        ("With both files on drive A:, kxcv starts from address data to CSV, and M switches the direction: "
         "press M, then X and y, and y again ends.",
         "both", "drop", "M X y y", ["/M0"]),
    ]

    def test_both_directions_word_for_word(self):
        readme = readme_section()
        csv, pieces = address_book()
        given = {"data": pieces, "csv": {"KXmadd.K3": csv}, "both": dict(pieces, **{"KXmadd.K3": csv})}
        for words, files, how, keys, args in self.CASES:
            with self.subTest(words=words[:40]):
                self.assertIn(words, readme)
                user = self.folder("user-" + files, given[files])
                expected = self.folder("native-" + files, given[files])
                made = native_written(expected, *args)
                self.page.browser.navigate(self.url)
                self.page.browser.wait_for("typeof window.kxcvTest === 'object'")
                if how == "choose":
                    self.page.choose_by(self.page.click, "#welcome label[for=pick]", self.given(user))
                else:
                    self.page.drop(self.given(user))
                self.page.wait_for_key_wait()
                *first, last = keys.split()
                self.page.step(" ".join(first))
                self.page.keys(last)
                self.assertEqual(self.page.wait_for_exit(), 255)
                self.assertEqual(self.page.written_names(), made)
                self.assertEqual(self.page.drive_files(), files_of(expected))


class DiskImage(PageTest):
    """A D88 floppy dropped alone is drive B:: its address data converted
    to A:\\KXmadd.K3 through the file dialog, then back into the image,
    which is downloaded and read by mtools, as the native --batch does on
    the same image."""
    WORDS = ("A PC-9801 disk image dropped or chosen (D88, FDI, NFD, HDI, NHD or a raw image, told by its "
             "content as `--drive` tells it) is a drive of its own: a floppy's is B:, a hard disk's C:, reached "
             "in the file-name dialog by Tab and →. Once kxcv has ended, an image it wrote into is marked "
             "\"(written)\" in the list, to download whole")
    TO_CSV = "TAB RIGHT RETURN RETURN RETURN RETURN y y"  # B:\KXmadd.DAT to A:\KXmadd.K3
    TO_DATA = "ESC M F RETURN TAB RIGHT RETURN RETURN y RETURN y y"  # A:\KXmadd.K3 to B:\KXmadd.DAT

    def image_files(self, d88):
        """The files of a D88's volume by mtools, after fsck.fat found it clean."""
        import d88_image
        raw = os.path.join(self.temp, "read-%d.raw" % len(os.listdir(self.temp)))
        with open(raw, "wb") as f:
            f.write(d88_image.raw_of_d88(d88))
        self.assertEqual(d88_image.fsck_problems(raw), "")
        return d88_image.files_in(raw)

    def test_a_dropped_d88_is_drive_b_both_ways(self):
        if shutil.which("mformat") is None or shutil.which("fsck.fat") is None:
            self.skipTest("mtools or dosfstools missing")
        import d88_image
        self.assertIn(self.WORDS, readme_section())
        _, pieces = address_book()
        raw = os.path.join(self.temp, "given.raw")
        d88_image.format_raw(raw, pieces)
        d88 = d88_image.d88_of_raw(read(raw))
        name = "addresses.d88"
        drive = "--drive=B=%s,floppy" % name

        expected = self.folder("native", {name: d88})
        self.assertEqual(native(expected, drive, "/FB:\\KXmadd.DAT", "/TA:\\KXmadd.K3").returncode, 0)
        csv = read(os.path.join(expected, "KXmadd.K3"))
        self.assertEqual(native(expected, drive, "/M0", "/FA:\\KXmadd.K3", "/TB:\\KXmadd.DAT").returncode, 0)
        want = self.image_files(read(os.path.join(expected, name)))
        self.assertNotEqual(want, self.image_files(d88))

        self.page.drop(self.given(self.folder("user", {name: d88})))
        self.page.wait_for_key_wait()
        self.page.step(self.TO_CSV.rsplit(" ", 1)[0])
        self.page.keys("y")
        self.assertEqual(self.page.wait_for_exit(), 255)
        # Read only: the image is not marked, and stays as it was given.
        self.assertEqual(self.page.written_names(), {"KXmadd.K3"})
        first = self.page.drive_files()
        self.assertEqual(first["KXmadd.K3"], csv)
        self.assertEqual(first[name], d88)

        waits = self.page.waits()
        self.page.js("document.getElementById('again').click()")
        self.page.wait_for_key_wait(waits)
        self.page.step(self.TO_DATA.rsplit(" ", 1)[0])
        self.page.keys("y")
        self.page.browser.wait_for("kxcvTest.exits.length > 1", 120, "the second run's end")
        self.assertEqual(self.page.js("kxcvTest.exits"), [255, 255])
        self.assertIn(name, self.page.written_names())
        self.assertEqual(self.image_files(self.page.drive_files()[name]), want)


class Ending(PageTest):
    # What the user gives, and whether a file is written.
    CASES = [
        ("random bytes named KXmadd.DAT",
         {"KXmadd.DAT": bytes(random.Random(22).randrange(256) for _ in range(4000))}, False),
        ("an address book", None, True),
    ]

    def test_the_end_says_whether_the_file_was_written(self):
        for what, files, writes in self.CASES:
            with self.subTest(what):
                files = files or address_book(20)[1]
                expected = self.folder("native-%d" % writes, files)
                code, lines = native_lines(expected)
                self.assertEqual(code, 0 if writes else 1)
                self.assertEqual(bool(lines), not writes)
                self.page.browser.navigate(self.url)
                self.page.browser.wait_for("typeof window.kxcvTest === 'object'")
                self.page.drop(self.given(self.folder("user-%d" % writes, files)))
                self.page.wait_for_key_wait()
                # A failed conversion ends the program at once.
                self.page.keys("RETURN y" + (" y" if writes else ""))
                self.assertEqual(self.page.wait_for_exit(), 255)
                shown = self.page.js("document.getElementById('log').hidden ? '' :"
                                     " document.getElementById('log').textContent")
                self.assertEqual(shown.splitlines(), lines)
                end = self.page.js("document.getElementById('exit').innerText")
                if writes:
                    size = len(files_of(expected)["KXmadd.K3"])
                    self.assertIn("Done: kxcv wrote KXmadd.K3 (%s bytes)" % format(size, ","), end)
                    self.assertEqual(self.page.js("document.getElementById('exit').className"), "ok")
                else:
                    self.assertIn("The conversion failed: nothing was written", end)
                    self.assertEqual(self.page.js("document.getElementById('exit').className"), "failed")
                    self.assertEqual(self.page.written_names(), set())


class Contacts(PageTest):
    """Beside each written CSV or address data file, its entries as
    contacts: the download is the native --export-vcard of that file, in
    both directions, from the end's links and from the list's."""
    CASES = [("data", "KXmadd.K3", "KXmadd.vcf", "RETURN y y", "#exit-files"),
             ("csv", "KXmadd.DAT", "KXmadd.vcf", "RETURN y y", "#files li.written")]

    def test_download_as_contacts_is_the_native_export(self):
        csv, pieces = address_book(30)
        for given, written, cards, keys, where in self.CASES:
            with self.subTest(given):
                files = pieces if given == "data" else {"KXmadd.K3": csv}
                expected = self.folder("native-" + given, files)
                self.assertEqual(native(expected, *([] if given == "data" else ["/M0"])).returncode, 0)
                self.assertEqual(subprocess.run([KXCV, "--export-vcard=" + written], cwd=expected).returncode, 0)
                want = read(os.path.join(expected, cards))
                self.page.browser.navigate(self.url)
                self.page.browser.wait_for("typeof window.kxcvTest === 'object'")
                self.page.drop(self.given(self.folder("user-" + given, files)))
                self.page.wait_for_key_wait()
                self.page.keys(keys)
                self.assertEqual(self.page.wait_for_exit(), 255)
                link = "%s a.contacts[download='%s']" % (where, cards)
                self.page.browser.wait_for("!!document.querySelector(\"%s\")" % link)
                self.assertEqual(self.page.js("document.querySelector(\"%s\").textContent" % link),
                                 "Download as contacts (.vcf)")
                # The given files have none: kxcv did not write them.
                self.assertEqual(self.page.js("document.querySelectorAll('#files li:not(.written) a.contacts')"
                                              ".length"), 0)
                with tempfile.TemporaryDirectory() as downloads:
                    self.page.browser.send("Browser.setDownloadBehavior", behavior="allow",
                                           downloadPath=downloads, eventsEnabled=True)
                    self.page.click(link)
                    target = os.path.join(downloads, cards)
                    deadline = time.monotonic() + 30
                    while (not os.path.exists(target) or read(target) != want) and time.monotonic() < deadline:
                        self.page.browser.sleep(0.1)
                    self.assertTrue(os.path.exists(target), "no download of " + cards)
                    self.assertEqual(read(target), want)


class PostalCodes(PageTest):
    """"Postal codes" beside each file of entries given to the page: the
    lines it shows are the native --postal-codes's stderr, line for line,
    and the corrected copy it offers under the file's own name is the
    native output, byte for byte; the drive's own file stays as it was."""

    @staticmethod
    def old_codes():
        """The program's CSV of entries whose codes want filling in: a code
        of three digits, none at all, a city two prefectures have, and
        seven digits that fit."""
        import bench
        sjis = lambda text: text.encode("cp932")  # noqa: E731
        entries = [("ｼﾌﾞﾔ ﾀﾛｳ", "渋谷太郎", "150", "東京都渋谷区渋谷2-15-1"),
                   ("ﾌﾁｭｳ ﾊﾅｺ", "府中花子", "", "府中市宮西町1"),
                   ("ﾌﾁｭｳ ｼﾞﾛｳ", "府中次郎", "", "府中市"),
                   ("ｼﾝｼﾞｭｸ ｻﾌﾞﾛｳ", "新宿三郎", "160-0023", "東京都新宿区西新宿2-8-1")]
        return bench.csv_bytes([(sjis(read), sjis(name), sjis(post), b"03-1234-5678", b"", sjis(address), b"")
                                for read, name, post, address in entries])

    def given_files(self):
        """KXmadd.K3 and the address data the native kxcv makes of it."""
        made = self.folder("made", {"KXmadd.K3": self.old_codes()})
        self.assertEqual(native(made, "/M0").returncode, 0)
        return {name: read(os.path.join(made, name)) for name in ("KXmadd.K3", "KXmadd.DAT")}

    def native_postal(self, name, data):
        """The native run's stderr lines and its corrected file."""
        directory = self.folder("native-" + name, {name: data})
        run = subprocess.run([KXCV, "--postal-codes=" + name, "--output=corrected"], cwd=directory,
                             capture_output=True, timeout=120)
        self.assertEqual(run.returncode, 0, run.stderr.decode())
        return run.stderr.decode().splitlines(), read(os.path.join(directory, "corrected"))

    def shown_lines(self):
        return self.page.js("document.getElementById('log').hidden ? '' :"
                            " document.getElementById('log').textContent").splitlines()

    def test_the_corrected_copy_and_its_lines_are_the_native_run(self):
        given = self.given_files()
        self.page.drop(self.given(self.folder("user", given)))
        self.page.wait_for_key_wait()
        shown = []
        for name in ("KXmadd.DAT", "KXmadd.K3"):
            with self.subTest(name):
                lines, want = self.native_postal(name, given[name])
                self.assertNotEqual(want, given[name])
                item = "#files li:nth-child(%d)" % (sorted(given).index(name) + 1)
                self.assertEqual(self.page.js("document.querySelector('%s .name').textContent" % item), name)
                self.page.click(item + " .postal button")
                link = "document.querySelector('%s a.corrected')" % item
                self.page.browser.wait_for("!!" + link, 60, "the corrected copy of " + name)
                self.assertEqual(self.page.js(link + ".textContent"), "Download the corrected copy of " + name)
                # Beside it the summary, the native run's last line.
                result = self.page.js("document.querySelector('%s .postal .result').textContent" % item)
                self.assertIn("(" + lines[-1].replace("kxcv: " + name + ": ", "") + "; ", result)
                shown += lines
                self.assertEqual(self.shown_lines(), shown)
                with tempfile.TemporaryDirectory() as downloads:
                    self.page.browser.send("Browser.setDownloadBehavior", behavior="allow",
                                           downloadPath=downloads, eventsEnabled=True)
                    self.page.js(link + ".click()")
                    while self.page.browser.wait_event("Browser.downloadProgress")["state"] != "completed":
                        pass
                    self.assertEqual(os.listdir(downloads), [name])
                    self.assertEqual(read(os.path.join(downloads, name)), want)
        self.assertEqual(self.page.drive_files(), given)

    def test_the_one_file_page_from_a_file_url_says_the_table_is_missing(self):
        given = self.given_files()
        self.page.browser.navigate("file://" + os.path.join(BUILD_WEB, "kxcv.html"))
        self.page.browser.wait_for("typeof window.kxcvTest === 'object'")
        self.page.drop(self.given(self.folder("user", {"KXmadd.DAT": given["KXmadd.DAT"]})))
        self.page.wait_for_key_wait()
        self.page.click("#files .postal button")
        self.page.browser.wait_for("!!document.querySelector('#files .postal .result:not(.busy)')", 60,
                                   "the words on the table")
        words = self.page.js("document.querySelector('#files .postal .result').textContent")
        self.assertTrue(words.startswith("Postal codes need the table postal-codes.bin beside the page: "), words)
        self.assertEqual(self.shown_lines(), ["kxcv: KXmadd.DAT: " + words])
        self.assertIsNone(self.page.js("document.querySelector('#files a.corrected')"))


class OneFile(PageTest):
    def test_kxcv_html_converts_from_a_file_url_fetching_nothing(self):
        _, pieces = address_book(20)
        expected = self.folder("native", pieces)
        self.assertEqual(native(expected).returncode, 0)
        page = os.path.join(BUILD_WEB, "kxcv.html")
        self.page.browser.send("Network.enable")
        self.page.browser.navigate("file://" + page)
        self.page.browser.wait_for("typeof window.kxcvTest === 'object'")
        self.page.drop(self.given(self.folder("user", pieces)))
        self.page.wait_for_key_wait()
        self.page.keys("RETURN y y")
        self.assertEqual(self.page.wait_for_exit(), 255)
        self.assertEqual(self.page.drive_files(), files_of(expected))
        fetched = {e["params"]["request"]["url"] for e in self.page.browser.events
                   if e["method"] == "Network.requestWillBeSent"}
        self.assertIn("file://" + page, fetched)
        self.assertEqual({url for url in fetched if not re.match(r"(data|blob):", url)}, {"file://" + page})

    def test_the_served_form_from_a_file_says_in_words_to_open_kxcv_html(self):
        self.page.browser.navigate("file://" + os.path.join(BUILD_WEB, "index.html"))
        self.page.browser.wait_for("typeof window.kxcvTest === 'object'")
        # Said before a file is given, and again when one is.
        self.page.browser.wait_for("!!kxcvTest.cannotRun", what="the page's words")
        self.assertIn("Open kxcv.html instead", self.page.js("document.getElementById('welcome').innerText"))
        self.page.js("kxcvTest.cannotRun = null")
        _, pieces = address_book(20)
        self.page.drop(self.given(self.folder("user", pieces)))
        self.page.browser.wait_for("!!kxcvTest.cannotRun", what="the page's words")
        self.assertIn("Open kxcv.html instead", self.page.js("document.getElementById('welcome').innerText"))
        self.assertEqual(self.page.js("document.getElementById('welcome').hidden"), False)
        self.assertEqual(self.page.js("kxcvTest.waits"), 0)
        # Its button opens the one file, which runs.
        self.page.browser.events.clear()
        self.page.click("#welcome a[href='kxcv.html']")
        self.page.browser.wait_event("Page.loadEventFired")
        self.assertEqual(self.page.js("location.href"), "file://" + os.path.join(BUILD_WEB, "kxcv.html"))
        self.page.browser.wait_for("typeof window.kxcvTest === 'object'")
        self.page.drop(self.given(os.path.join(self.temp, "user")))
        self.page.wait_for_key_wait()


class Phone(PageTest):
    def box(self, selector):
        return self.page.js("(() => { const r = document.querySelector(%r).getBoundingClientRect();"
                            " return [r.left, r.top, r.right, r.bottom]; })()" % selector)

    def test_one_column_at_390_by_844_and_a_conversion_by_taps(self):
        browser = self.page.browser
        browser.send("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3, mobile=True)
        browser.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        browser.navigate(self.url)
        browser.wait_for("typeof window.kxcvTest === 'object'")
        self.assertLessEqual(self.page.js("document.documentElement.scrollWidth"), 390)
        self.assertTrue(self.page.on_top("#welcome label[for=pick]"))
        _, pieces = address_book(20)
        expected = self.folder("native", pieces)
        self.assertEqual(native(expected).returncode, 0)
        # A focus on the field during a tap opens the on-screen keyboard.
        self.page.js("""(() => { kxcvTest.fieldFocus = 0;
          document.getElementById('keys').addEventListener('focus', () => kxcvTest.fieldFocus++); })()""")
        self.page.choose_by(self.page.tap, "#welcome label[for=pick]", self.given(self.folder("user", pieces)))
        self.page.wait_for_key_wait()

        screen = self.box("#screen")
        # As wide as the page, less its margins; the PC-9801's shape.
        self.assertGreater(screen[2] - screen[0], 390 - 24)
        self.assertLessEqual(screen[2], 390)
        self.assertAlmostEqual((screen[3] - screen[1]) * 640, (screen[2] - screen[0]) * 400, delta=640)
        self.assertEqual(self.page.js("getComputedStyle(document.getElementById('screen')).imageRendering"),
                         "pixelated")
        keys = self.page.js("[...document.querySelectorAll('#touch-keys button')].map((b) => b.dataset.key)")
        self.assertEqual(keys, ["RETURN", "y", "n", "ESC", "LEFT", "UP", "DOWN", "RIGHT", "M", "F", "E", "TAB"])
        rows = self.page.js("[...new Set([...document.querySelectorAll('#touch-keys button')]"
                            ".map((b) => Math.round(b.getBoundingClientRect().top)))].length")
        self.assertLessEqual(rows, 3)  # rows of buttons, not one a line
        self.assertGreaterEqual(self.box("#touch-keys")[1], screen[3])
        self.assertGreaterEqual(self.box("#drive label[for=pick]")[1], self.box("#touch-keys")[3])
        for key in ("RETURN", "y"):
            waits = self.page.waits()
            self.page.tap("#touch-keys button[data-key=%s]" % key)
            self.page.wait_for_key_wait(waits)
        self.page.tap("#touch-keys button[data-key=y]")
        self.assertEqual(self.page.wait_for_exit(), 255)
        self.assertEqual(self.page.js("kxcvTest.fieldFocus"), 0, "a tap opened the on-screen keyboard")
        self.page.js("document.querySelector('#drive label[for=pick]').scrollIntoView({block: 'center'})")
        self.assertTrue(self.page.on_top("#drive label[for=pick]"))
        self.assertEqual(self.page.drive_files(click=self.page.tap), files_of(expected))


class Firefox(unittest.TestCase):
    """Both forms of the page opened from file:// in Debian's firefox-esr,
    over WebDriver BiDi: the screen in the browser's own screenshot against
    the native snapshot, pixel for pixel, and the conversion's download."""

    def test_the_pages_from_file_urls(self):
        from firefox import FIREFOX, Firefox as Browser
        from png_pixels import rgb_pixels
        if not os.access(FIREFOX, os.X_OK):
            self.skipTest("no " + FIREFOX)
        with tempfile.TemporaryDirectory() as temp:
            _, pieces = address_book(20)
            user, native_dir = os.path.join(temp, "user"), os.path.join(temp, "native")
            for directory in (user, native_dir):
                os.makedirs(directory)
                for name, data in pieces.items():
                    with open(os.path.join(directory, name), "wb") as f:
                        f.write(data)
            run = native(native_dir, keys="@png:shot.png RETURN y y")
            self.assertEqual(run.returncode, 255, run.stderr)
            snapshot = rgb_pixels(read(os.path.join(native_dir, "shot.png")))
            for page in ("kxcv.html", "index.html"):
                with self.subTest(page), Browser() as browser:
                    browser.navigate("file://" + os.path.join(BUILD_WEB, page))
                    browser.wait_for("typeof window.kxcvTest === 'object'")
                    pick = browser.send("script.evaluate", expression="document.getElementById('pick')",
                                        target={"context": browser.context}, awaitPromise=False)
                    browser.send("input.setFiles", context=browser.context,
                                 element={"sharedId": pick["result"]["sharedId"]},
                                 files=[os.path.join(user, name) for name in sorted(pieces)])
                    browser.wait_for("kxcvTest.waits > 0", 60, "the program waiting for a key")
                    browser.sleep(0.3)
                    self.assertEqual(browser.evaluate("devicePixelRatio"), 1)
                    left, top = [round(v) for v in browser.evaluate(
                        "(() => { const r = document.getElementById('screen').getBoundingClientRect();"
                        " return [r.left, r.top]; })()")]
                    width, _, shot = rgb_pixels(browser.screenshot())
                    seen = b"".join(shot[((top + y) * width + left) * 3:((top + y) * width + left + 640) * 3]
                                    for y in range(400))
                    self.assertEqual(seen, snapshot[2], "the screen in Firefox's screenshot")
                    browser.keys("RETURN y y")
                    browser.wait_for("kxcvTest.exits.length > 0", 60, "the program's end")
                    self.assertIn("Done: kxcv wrote KXmadd.K3",
                                  browser.evaluate("document.getElementById('exit').innerText"))
                    browser.evaluate("document.querySelector('#files a[download=\"KXmadd.K3\"]').click()")
                    target = os.path.join(browser.downloads, "KXmadd.K3")
                    want = files_of(native_dir)["KXmadd.K3"]
                    deadline = time.monotonic() + 20
                    while (not os.path.exists(target) or read(target) != want) and time.monotonic() < deadline:
                        browser.sleep(0.1)
                    self.assertEqual(read(target), want)


def build(root):
    script = os.path.join(root, "scripts", "web")
    if not os.access(script, os.X_OK):
        print("web_test: no scripts/web to build the module", file=sys.stderr)
        return SKIPPED
    return subprocess.call([script, "--build-only"])


def main():
    global KXCV, BUILD_WEB
    lacking = missing()
    if lacking:
        print("web_test: skipped, missing " + ", ".join(lacking), file=sys.stderr)
        return SKIPPED
    if sys.argv[1:2] == ["--build"]:
        return build(sys.argv[2])
    KXCV, BUILD_WEB = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if not os.path.exists(os.path.join(BUILD_WEB, "kxcv.js")):
        print("web_test: no module in " + BUILD_WEB, file=sys.stderr)
        return 1
    sys.path.insert(0, HERE)
    program = unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[3:], exit=False)
    result = program.result
    if not result.wasSuccessful():
        return 1
    return SKIPPED if result.testsRun and len(result.skipped) == result.testsRun else 0


if __name__ == "__main__":
    sys.exit(main())
