"""kxcv in the web page against the native --batch: 159,999 entries each way.

web_speed.py KXCV BUILD_WEB: KXCV is a native binary (a Release build, such
as build-bench/kxcv from bench/run), BUILD_WEB the directory scripts/web
builds. For each direction it times the native --batch (best of three) and
the same conversion in the page in headless Chromium, from the yes to the
Execute question until the program waits at the Quit question (best of
three; a fresh page each time), checks that the page wrote the same files
(SHA-256 in the page), and prints the ratio; the target is at most 2x.
Then the time ESC takes to reach the program and be answered (50 ms at
most), the first frame of kxcv's screen after navigation on a warm cache
(100 ms at most, by the page's clock) and the module's size gzipped (350 KiB
at most)."""
import gzip
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tests", "web"))

import bench  # noqa: E402
from kxcv_page import KxcvPage, served  # noqa: E402
from chromium import Chromium  # noqa: E402

ROUNDS = 3
DIGESTS = """(async () => {
  const out = {};
  for (const a of document.querySelectorAll('#files li.written a')) {
    // The link's own click gives it the file's bytes; the download itself
    // is not needed here.
    a.addEventListener('click', (e) => e.preventDefault(), { once: true });
    a.click();
    const bytes = await (await fetch(a.href)).arrayBuffer();
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
    out[a.download] = [...digest].map((b) => b.toString(16).padStart(2, '0')).join('');
  }
  return out;
})()"""


def module_size(build_web):
    """kxcv.js and kxcv.wasm gzipped (-9), in bytes."""
    return {name: len(gzip.compress(open(os.path.join(build_web, name), "rb").read(), 9))
            for name in ("kxcv.js", "kxcv.wasm")}


def native_seconds(kxcv, work, input_path, input_name, args):
    best, outputs = None, None
    for _ in range(ROUNDS):
        d = tempfile.mkdtemp(dir=work)
        shutil.copy(input_path, os.path.join(d, input_name))
        t0 = time.perf_counter()
        if subprocess.call([kxcv, "--batch"] + args, cwd=d, stdout=subprocess.DEVNULL) != 0:
            sys.exit("web_speed: the native conversion failed")
        seconds = time.perf_counter() - t0
        best = seconds if best is None else min(best, seconds)
        outputs = {n: hashlib.sha256(open(os.path.join(d, n), "rb").read()).hexdigest()
                   for n in os.listdir(d) if n != input_name}
        shutil.rmtree(d)
    return best, outputs


def page_seconds(url, browser, input_path, keys):
    best, refresh, digests = None, None, None
    for _ in range(ROUNDS):
        page = KxcvPage(url, browser)
        page.pick([input_path])
        page.wait_for_key_wait()
        page.step(keys)  # up to the Execute question
        waits = page.waits()
        t0 = page.js("performance.now()")
        page.key("y")
        page.wait_for_key_wait(waits, timeout=600)
        seconds = (page.js("kxcvTest.lastWait") - t0) / 1000
        # And until the drive's list shows the files written.
        with_list = (page.js("performance.now()") - t0) / 1000
        best = seconds if best is None else min(best, seconds)
        refresh = with_list if refresh is None else min(refresh, with_list)
        digests = page.js(DIGESTS, timeout=300)
    return best, refresh, digests


def esc_latency(url, browser, input_path):
    """Milliseconds from ESC typed in the Execute question to the program
    waiting again with the box closed, best of five (the key's way through
    the DevTools protocol included)."""
    page = KxcvPage(url, browser)
    page.pick([input_path])
    page.wait_for_key_wait()
    best = None
    for _ in range(5):
        page.step("RETURN")
        waits = page.waits()
        t0 = page.js("performance.now()")
        page.key("ESC")
        page.wait_for_key_wait(waits)
        ms = page.js("kxcvTest.lastWait") - t0
        best = ms if best is None else min(best, ms)
    return best


def first_frame(url, browser, input_path):
    """The first frame of kxcv's screen, in milliseconds since navigation
    (the page's clock), with the file (an address book of 350 entries)
    given as soon as the page's script is there: the first load (the cache cold), then the best of five on the
    warm cache; also when the file was given."""
    times = []
    for _ in range(6):
        page = KxcvPage(url, browser)
        page.pick([input_path])
        page.browser.wait_for("kxcvTest.frames > 0", what="the first frame")
        times.append((page.js("kxcvTest.firstFrame"), page.js("kxcvTest.started")))
    return times[0], min(times[1:])


def main():
    kxcv, build_web = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    work = tempfile.mkdtemp(prefix="kxcv-web-speed-")
    try:
        entries = bench.make_entries(bench.ENTRIES)
        csv_path = os.path.join(work, "KXmadd.K3")
        with open(csv_path, "wb") as f:
            f.write(bench.csv_bytes(entries))
        dat_dir = os.path.join(work, "dat")
        os.makedirs(dat_dir)
        dat_path = os.path.join(dat_dir, "KXmadd.DAT")
        with open(dat_path, "wb") as f:
            f.write(b"".join(bench.data_entry(e) for e in entries) + bench.END + b"\r\n")
        ok = True
        # The page starts a CSV given alone in /M0 itself: RETURN on eXec
        # in both directions.
        with served(build_web) as url, Chromium() as browser:
            small_dir = os.path.join(work, "small")
            os.makedirs(small_dir)
            small_path = os.path.join(small_dir, "KXmadd.DAT")
            with open(small_path, "wb") as f:
                f.write(b"".join(bench.data_entry(e) for e in entries[:350]) + bench.END + b"\r\n")
            cold, warm = first_frame(url, browser, small_path)
            for label, path, name, args, keys in (
                    ("CSV to address data (/M0)", csv_path, "KXmadd.K3", ["/M0"], "RETURN"),
                    ("address data to CSV", dat_path, "KXmadd.DAT", [], "RETURN")):
                native, expected = native_seconds(kxcv, work, path, name, args)
                page, refresh, got = page_seconds(url, browser, path, keys)
                same = got == expected
                ok = ok and same and page <= 2 * native
                print("%-26s native --batch %.3f s, page %.3f s (%.2fx; %.3f s with the file list), %s%s" % (
                    label, native, page, page / native, refresh,
                    "same files" if same else "DIFFERENT FILES", "" if page <= 2 * native else "  MISSED"))
            esc = esc_latency(url, browser, dat_path)
        print("ESC in the Execute question: the box closed and the program waiting again after %.1f ms" % esc)
        ok = ok and esc <= 50
        print("first frame %.0f ms after navigation on a warm cache (the file given at %.0f ms), "
              "%.0f ms on the first load%s" % (warm[0], warm[1], cold[0], "" if warm[0] <= 100 else "  MISSED"))
        ok = ok and warm[0] <= 100
        size = module_size(build_web)
        print("module %.0f KiB gzipped (kxcv.js %.0f KiB, kxcv.wasm %.0f KiB)%s" % (
            sum(size.values()) / 1024, size["kxcv.js"] / 1024, size["kxcv.wasm"] / 1024,
            "" if sum(size.values()) <= 350 * 1024 else "  MISSED"))
        ok = ok and sum(size.values()) <= 350 * 1024
        print("targets (at most 2x the native --batch, the same files; ESC within 50 ms; the first frame "
              "within 100 ms; the module at most 350 KiB gzipped):", "met" if ok else "MISSED")
        return 0 if ok else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
