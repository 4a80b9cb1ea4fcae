"""The WebAssembly module's speed against the native --batch.

web.py KXCV BUILD_WEB_DIR: converts 159,999 generated entries both ways with
the native `kxcv --batch` and with the module in node (tests/web/
run_module.js), by --batch and through the menu's keys (`RETURN y y`, as
in the page), checks that all write the same files, and prints the best of
five times with the module's ratio to the native --batch. The module's time
runs from main to its exit: loading the module and copying drive A:'s
files in and out are left out, as the page does them apart from the
conversion."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import bench  # noqa: E402

RUN_MODULE = os.path.join(HERE, "..", "tests", "web", "run_module.js")
ROUNDS = 5


def outputs(d, input_name):
    return {n: open(os.path.join(d, n), "rb").read() for n in sorted(os.listdir(d)) if n != input_name}


def main():
    kxcv, module = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs", LC_ALL="C")
    work = tempfile.mkdtemp(prefix="kxcv-web-bench-")
    try:
        entries = bench.make_entries(bench.ENTRIES)
        inputs = {
            "KXmadd.DAT": b"".join(bench.data_entry(e) for e in entries) + bench.END + b"\r\n",
            "KXmadd.K3": bench.csv_bytes(entries),
        }
        for label, name, args in (("address data to CSV", "KXmadd.DAT", []),
                                  ("CSV to address data", "KXmadd.K3", ["/M0"])):
            best, expected = {}, None
            for _ in range(ROUNDS):
                for who in ("native --batch", "module --batch", "module, keys"):
                    d = tempfile.mkdtemp(dir=work)
                    with open(os.path.join(d, name), "wb") as f:
                        f.write(inputs[name])
                    if who == "native --batch":
                        t0 = time.perf_counter()
                        code = subprocess.call([kxcv, "--batch"] + args, cwd=d, stderr=subprocess.DEVNULL)
                        seconds = time.perf_counter() - t0
                        want = 0
                    else:
                        keys, extra, want = ("", ["--batch"], 0) if who == "module --batch" else ("RETURN y y", [], 255)
                        r = subprocess.run(["node", RUN_MODULE, module, d, keys] + extra + args,
                                           capture_output=True, text=True, env=env)
                        code = r.returncode
                        report = dict(kv.split("=", 1) for kv in r.stdout.split() if "=" in kv)
                        seconds = int(report.get("ms", "0")) / 1000
                    if code != want:
                        sys.exit("web.py: %s exited %d" % (who, code))
                    got = outputs(d, name)
                    if expected is None:
                        expected = got
                    elif got != expected:
                        sys.exit("web.py: %s wrote other files than the native --batch" % who)
                    best[who] = min(best.get(who, seconds), seconds)
                    shutil.rmtree(d)
            native = best["native --batch"]
            print("%s, %d entries (%d output file%s)" % (label, bench.ENTRIES, len(expected),
                                                       "" if len(expected) == 1 else "s"))
            for who, seconds in best.items():
                print("  %-15s %6.3f s  %4.2fx native --batch" % (who, seconds, seconds / native))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
