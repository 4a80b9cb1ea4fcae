"""The WebAssembly module run in node against the native kxcv: both
conversions, by --batch and through the menu's keys, write the same files
as the native --batch; the first frame equals the native @png: snapshot in
both looks; the key clicks reach onBuzzer with their length.

check_module.py KXCV BUILD_WEB_DIR: exits 0 when all hold, 1 with the
differences, 77 (skipped) when the module or node is missing."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "bench"))
import bench  # noqa: E402  (the benchmark's data generator)

RUN_MODULE = os.path.join(HERE, "run_module.js")
ENTRIES = 330  # three pieces of address data
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAILED:", what)


def files(d):
    return {n: open(os.path.join(d, n), "rb").read() for n in sorted(os.listdir(d))
            if os.path.isfile(os.path.join(d, n)) and not n.endswith(".png")}


def run_native(kxcv, d, args):
    return subprocess.run([kxcv] + args, cwd=d, capture_output=True, text=True).returncode


def run_module(module, d, keys, args, frames=None, live=False):
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    argv = ["node", RUN_MODULE] + (["--frames=" + frames] if frames else []) + (["--live"] if live else [])
    argv += [module, d, keys] + args
    r = subprocess.run(argv, capture_output=True, text=True, env=env)
    report = dict(kv.split("=", 1) for kv in r.stdout.split() if "=" in kv)
    return r.returncode, report, r.stderr


def read_png(path):
    """RGB rows of an 8-bit RGB or RGBA PNG (not interlaced)."""
    data = open(path, "rb").read()
    pos, idat, width, height, channels = 8, b"", 0, 0, 3
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "an 8-bit RGB PNG"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line if channels == 3 else
                          b"".join(line[x * 4:x * 4 + 3] for x in range(width))))
        prev = line
    return width, height, b"".join(rows)


def main():
    kxcv, module = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if not os.path.exists(os.path.join(module, "kxcv.js")) or not shutil.which("node"):
        print("skipped: no module in %s (scripts/web --build-only) or no node" % module)
        return 77
    work = tempfile.mkdtemp(prefix="kxcv-web-")
    try:
        entries = bench.make_entries(ENTRIES)
        data = b"".join(bench.data_entry(e) for e in entries) + bench.END + b"\r\n"
        csv = bench.csv_bytes(entries)
        for label, name, content, args in (("address data to CSV", "KXmadd.DAT", data, []),
                                           ("CSV to address data", "KXmadd.K3", csv, ["/M0"])):
            dirs = {}
            for how in ("native", "batch", "keys"):
                d = dirs[how] = os.path.join(work, label.replace(" ", "_") + "_" + how)
                os.makedirs(d)
                open(os.path.join(d, name), "wb").write(content)
            check(run_native(kxcv, dirs["native"], ["--batch"] + args) == 0, label + ": native --batch")
            code, report, err = run_module(module, dirs["batch"], "", ["--batch"] + args)
            check(code == 0, "%s: the module's --batch exits 0 (%d %s)" % (label, code, err))
            code, report, err = run_module(module, dirs["keys"], "RETURN y y", args)
            check(code == 255 and report.get("exit") == "255",
                  "%s: the menu's conversion ends with 255 (%d %s)" % (label, code, err))
            check(int(report.get("frames", 0)) >= 2 and int(report.get("waits", 0)) >= 2,
                  "%s: frames and waits reach the page (%s)" % (label, report))
            # The same typed while the program waits, each key its own call.
            d = dirs["live"] = os.path.join(work, label.replace(" ", "_") + "_live")
            os.makedirs(d)
            open(os.path.join(d, name), "wb").write(content)
            code, report, err = run_module(module, d, "RETURN | y | y", args, live=True)
            check(code == 255, "%s: keys typed while it waits (%d %s)" % (label, code, err))
            want = files(dirs["native"])
            check(len(want) >= 2, label + ": the native run wrote its output")
            for how in ("batch", "keys", "live"):
                check(files(dirs[how]) == want, "%s: the module (%s) writes what --batch writes: %s vs %s" % (
                    label, how, sorted(files(dirs[how])), sorted(want)))

        for look in ([], ["/G"]):
            d = os.path.join(work, "look%d" % len(look))
            os.makedirs(d)
            open(os.path.join(d, "KXmadd.DAT"), "wb").write(data)
            frames = os.path.join(d, "frames")
            os.makedirs(frames)
            run_native(kxcv, d, ["--display=headless", "--keys=@png:start.png Q y"] + look)
            code, report, err = run_module(module, d, "Q y", look, frames)
            check(code == 255, "look %s: ends with 255 (%d %s)" % (look, code, err))
            width, height, rgb = read_png(os.path.join(d, "start.png"))
            rgba = open(os.path.join(frames, "1.rgba"), "rb").read()
            check((width, height) == (640, 400) and len(rgba) == 640 * 400 * 4, "look %s: sizes" % look)
            check(all(rgba[3::4] == b"\xff" * (640 * 400) for _ in [0]), "look %s: alpha 255" % look)
            same = bytes(b for i, b in enumerate(rgba) if i % 4 != 3) == rgb
            check(same, "look %s: the first frame equals the @png: snapshot" % look)

        d = os.path.join(work, "clicks")
        os.makedirs(d)
        open(os.path.join(d, "KXmadd.DAT"), "wb").write(b"")
        open(os.path.join(d, "KX.def"), "wb").write(b"B+\r\n")
        code, report, err = run_module(module, d, "RIGHT LEFT RIGHT 7 Q", [])
        check(code == 255 and report.get("buzzes") == "5", "clicks: five sounds (%s %s)" % (report, err))
        check(report.get("shortest") not in (None, "null") and int(report["shortest"]) >= 38,
              "clicks: each lasts its 41 ms in real time (%s)" % report)
    finally:
        shutil.rmtree(work)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
