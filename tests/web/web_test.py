"""kxcv's web page in headless Chromium, against the native program.

web_test.py KXCV BUILD_WEB [TEST...]: KXCV is the native binary, BUILD_WEB
the directory scripts/web builds (kxcv.js, kxcv.wasm and the page). Each
test serves BUILD_WEB on a free loopback port, uses the page as a person
would (drops or picks files, types keys) and compares what it gives with
what the native program writes for the same input.
web_test.py --build ROOT builds the module (scripts/web --build-only).
Exit 77 (skipped) where Chromium, Emscripten or the websockets module is
missing."""
import base64
import json
import os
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
    def setUp(self):
        from kxcv_page import KxcvPage, served
        self.temp = tempfile.mkdtemp(prefix="kxcv-web-")
        self.server = served(BUILD_WEB)
        url = self.server.__enter__()
        self.addCleanup(self.server.__exit__, None, None, None)
        self.page = KxcvPage(url)
        self.addCleanup(self.page.close)
        self.addCleanup(shutil.rmtree, self.temp, True)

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
        self.assertEqual(self.page.wait_for_exit(), 255)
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
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
