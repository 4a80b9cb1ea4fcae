"""An interactive conversion against --batch: the same conversions of
159,999 entries run from the menu, headless and in a terminal (tmux), where
the record preview follows every entry.

interactive.py KXCV: prints the best of five wall-clock times of each way
and its ratio to --batch; the outputs are checked against the batch's."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import bench  # noqa: E402

ROUNDS = 5
# RETURN on eXec, yes, then yes to the Quit question that follows.
KEYS = "RETURN y y"


def run(argv, cwd):
    t0 = time.perf_counter()
    code = subprocess.call(argv, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    seconds = time.perf_counter() - t0
    return seconds, code


def in_tmux(argv, cwd):
    """argv in a detached 80 x 25 tmux pane; seconds from start to end as
    the pane's shell measured them, and the exit code."""
    sock = "kxcv-bench-%d" % os.getpid()
    script = ("s=$(date +%%s.%%N); %s; c=$?; e=$(date +%%s.%%N); echo $s $e $c > .done.tmp; "
              "mv .done.tmp .done" % " ".join("'%s'" % a for a in argv))
    subprocess.check_call(["tmux", "-L", sock, "-f", "/dev/null", "new-session", "-d", "-x", "80",
                           "-y", "25", "-c", cwd, "sh", "-c", script + "; sleep 1"])
    done = os.path.join(cwd, ".done")
    try:
        while not os.path.exists(done):
            time.sleep(0.05)
        start, end, code = open(done).read().split()
    finally:
        subprocess.call(["tmux", "-L", sock, "kill-server"], stderr=subprocess.DEVNULL)
    return float(end) - float(start), int(code)


def main():
    kxcv = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="kxcv-interactive-")
    try:
        entries = bench.make_entries(bench.ENTRIES)
        inputs = {
            "csv": ("KXmadd.K3", bench.csv_bytes(entries), ["/M0"]),
            "dat": ("KXmadd.DAT", b"".join(bench.data_entry(e) for e in entries) + bench.END + b"\r\n", []),
        }
        for label, (name, data, args) in inputs.items():
            path = os.path.join(work, label)
            with open(path, "wb") as f:
                f.write(data)
            ways = {
                "batch": (lambda d: run([kxcv, "--batch"] + args, d), 0),
                "headless": (lambda d: run([kxcv, "--display=headless", "--keys=" + KEYS] + args, d), 255),
                "terminal": (lambda d: in_tmux([kxcv, "--keys=" + KEYS] + args, d), 255),
            }
            times = {way: [] for way in ways}
            outputs = {}
            for _ in range(ROUNDS):
                for way, (runner, want) in ways.items():
                    d = tempfile.mkdtemp(dir=work)
                    os.link(path, os.path.join(d, name))
                    seconds, code = runner(d)
                    if code != want:
                        sys.exit("bench: %s exited %d" % (way, code))
                    written = {f: open(os.path.join(d, f), "rb").read()
                               for f in sorted(os.listdir(d)) if f != name and not f.startswith(".")}
                    if outputs.setdefault(way, written) != written or written != outputs["batch"]:
                        sys.exit("bench: %s wrote other files than --batch" % way)
                    times[way].append(seconds)
                    shutil.rmtree(d)
            batch = min(times["batch"])
            print("%s input, %d entries" % (label.upper(), bench.ENTRIES))
            for way in ways:
                best = min(times[way])
                print("  %-9s %7.3f s  %5.2fx --batch" % (way, best, best / batch))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
