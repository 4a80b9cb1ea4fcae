"""The README's picture of the page: screenshot.py BUILD_WEB OUT.png opens
the page in headless Chromium, drops a small generated address book on it
and saves the page as the program shows it, ready for RETURN."""
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "bench"))

import bench  # noqa: E402
from chromium import Chromium  # noqa: E402
from kxcv_page import KxcvPage, served  # noqa: E402


def main():
    build_web, out = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as work:
        for name, data in bench.data_pieces(bench.make_entries(200)):
            with open(os.path.join(work, name), "wb") as f:
                f.write(data)
        with served(build_web) as url, Chromium(1100, 720) as browser:
            page = KxcvPage(url, browser)
            page.drop([os.path.join(work, n) for n in sorted(os.listdir(work))])
            page.wait_for_key_wait()
            browser.sleep(0.3)
            with open(out, "wb") as f:
                f.write(browser.screenshot())


if __name__ == "__main__":
    main()
