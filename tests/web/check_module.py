"""The WebAssembly module run in node against the native kxcv: both
conversions, by --batch and through the menu's keys, write the same files
as the native --batch; the first frame equals the native @png: snapshot in
both looks; the key clicks reach onBuzzer with their length; the contacts
export writes the cards the native one writes.

check_module.py KXCV BUILD_WEB_DIR: exits 0 when all hold, 1 with the
differences, 77 (skipped) when the module or node is missing."""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "bench"))
import bench  # noqa: E402  (the benchmark's data generator)
from png_pixels import rgb_pixels  # noqa: E402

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
    """(width, height, RGB bytes) of a PNG file."""
    with open(path, "rb") as f:
        return rgb_pixels(f.read())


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

        # The dialogs and message boxes, each screen as the native one.
        for keys in ("E ESC", "F ESC", "F TAB ESC ESC", "STOP CTRL+C ESC STOP CTRL+C n", "F3 SPACE", "LEFT LEFT"):
            d = os.path.join(work, "keys_" + keys.replace(" ", "_").replace("+", ""))
            frames = os.path.join(d, "frames")
            os.makedirs(frames)
            open(os.path.join(d, "KXmadd.DAT"), "wb").write(data)
            run_native(kxcv, d, ["--display=headless", "--keys=%s @png:end.png Q" % keys])
            code, report, err = run_module(module, d, keys + " Q", [], frames)
            check(code == 255, "%s: ends with 255 (%d %s)" % (keys, code, err))
            last = open(os.path.join(frames, report.get("frames", "0") + ".rgba"), "rb").read()
            rgb = read_png(os.path.join(d, "end.png"))[2]
            check(bytes(b for i, b in enumerate(last) if i % 4 != 3) == rgb,
                  "%s: the last frame equals the @png: snapshot before Q" % keys)

        # The start-up state, the program's own name and settings file too.
        d = os.path.join(work, "startup")
        os.makedirs(d)
        native = subprocess.run([kxcv, "--dump-startup", "/M0"], cwd=d, capture_output=True, text=True).stdout
        env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
        dump = subprocess.run(["node", RUN_MODULE, module, d, "", "--dump-startup", "/M0"],
                              capture_output=True, text=True, env=env).stdout
        check("OwnSettingsName=KXCV.def" in native and native in dump,
              "start-up state as natively:\n%s\nvs\n%s" % (dump, native))

        # "Download as contacts": the module's --export-vcard writes the
        # cards the native one writes, from address data and from CSV.
        for name, content, args in (("KXmadd.DAT", data, []), ("KXmadd.K3", csv, ["--vcard-version=4.0"])):
            dirs = {}
            for how in ("native", "module"):
                d = dirs[how] = os.path.join(work, "vcard_%s_%s" % (name, how))
                os.makedirs(d)
                open(os.path.join(d, name), "wb").write(content)
            command = ["--export-vcard=" + name] + args
            check(run_native(kxcv, dirs["native"], command) == 0, name + ": native --export-vcard")
            code, report, err = run_module(module, dirs["module"], "", command)
            check(code == 0, "%s: the module's --export-vcard exits 0 (%d %s)" % (name, code, err))
            want = files(dirs["native"])
            check("KXmadd.vcf" in want and files(dirs["module"]) == want,
                  "%s: the module writes the cards the native kxcv writes: %s vs %s" % (
                      name, sorted(files(dirs["module"])), sorted(want)))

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
