"""kxcv's speed and memory against the floor and two peers.

bench.py KXCV [--keep]: generates the data in a temporary directory, checks
that kxcv and both peers produce the expected bytes, then prints the best of
five times of each, its ratio to the floor, and the peak memory of every
kxcv run. The floor syncs every output file to disk before closing it, as
kxcv does; the peers do not, so the floor is also timed without the syncs
to show what they cost."""
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

ENTRIES = 159_999
PIECE = 160
SEP = b";" + b"-" * 47
END = b"ADDRES_DAT_END:"
HERE = os.path.dirname(os.path.abspath(__file__))
ROUNDS = 5


def sjis(text):
    return text.encode("cp932")


def make_entries(n, seed=1):
    rnd = random.Random(seed)
    kana = [bytes([b]) for b in range(0xB1, 0xDE)]  # half-width katakana
    kanji = [sjis(c) for c in "山田川本中村田島佐藤鈴木高橋伊渡辺小林加吉松井上森口清水池石原"]
    places = [sjis(c) for c in "東京都大阪府神奈川県横浜市港区北町南西丁目番地号"]
    notes = [sjis(t) for t in ("友人", "会社", "取引先", "親戚", "同窓会", "")]
    entries = []
    for _ in range(n):
        read = b"".join(rnd.choice(kana) for _ in range(rnd.randint(4, 20)))
        name = b"".join(rnd.choice(kanji) for _ in range(rnd.randint(2, 5)))
        post = b"%03d-%04d" % (rnd.randint(0, 999), rnd.randint(0, 9999))
        tel1 = b"0%d-%04d-%04d" % (rnd.randint(1, 99), rnd.randint(0, 9999), rnd.randint(0, 9999))
        tel2 = b"" if rnd.random() < 0.6 else b"090-%04d-%04d" % (rnd.randint(0, 9999), rnd.randint(0, 9999))
        addr = b"".join(rnd.choice(places) for _ in range(rnd.randint(5, 20)))
        addr = addr + b"%d-%d" % (rnd.randint(1, 9), rnd.randint(1, 30))
        addr = addr[:48] if len(addr) <= 48 else addr[:46] + b"12"
        note = rnd.choice(notes)
        entries.append((read, name, post, tel1, tel2, addr, note))
    return entries


def csv_bytes(entries):
    return b"".join(b",".join(b'"' + f + b'"' for f in e) + b"\r\n" for e in entries)


def data_entry(e):
    return SEP + b"\r\n" + b"".join(f.ljust(48) + b"\r\n" for f in e)


def data_pieces(entries):
    """Address data split as kxcv splits it: [(name, bytes)]."""
    pieces = []
    for start in range(0, len(entries) + 1, PIECE):
        chunk = entries[start:start + PIECE]
        if not chunk and start < len(entries):
            break
        n = start // PIECE
        name = "KXmadd.DAT" if n == 0 else "KXmadd.%03d" % n
        pieces.append((name, b"".join(data_entry(e) for e in chunk) + END + b"\r\n"))
        if len(chunk) < PIECE:
            break
    return pieces


def run_timed(argv, cwd, stdin=None):
    """Seconds and peak RSS (KiB) of one child process. GNU time takes the
    peak: a child forked from this large Python process would count the
    parent's pages as its own until it execs."""
    report = os.path.join(cwd, ".rss")
    argv = ["/usr/bin/time", "-f", "%M", "-o", report] + argv
    t0 = time.perf_counter()
    code = subprocess.call(argv, cwd=cwd, stdin=stdin, stdout=subprocess.DEVNULL)
    seconds = time.perf_counter() - t0
    if code != 0:
        sys.exit("bench: %s exited %d" % (" ".join(argv), code))
    with open(report) as f:
        peak = int(f.read().split()[-1])
    os.remove(report)
    return seconds, peak


def fresh_dir(work, input_path, name):
    d = tempfile.mkdtemp(dir=work)
    os.link(input_path, os.path.join(d, name))
    return d


def check(d, expected, who):
    for name, want in expected:
        with open(os.path.join(d, name), "rb") as f:
            if f.read() != want:
                sys.exit("bench: %s wrote %s differently" % (who, name))


FLOOR = """
import os, sys
data = open(sys.argv[1], "rb").read()
sizes = [int(s) for s in sys.argv[2].split(",")]
sync = sys.argv[3] == "sync"
blob = (data * (max(sizes) // max(len(data), 1) + 1))[:max(sizes)]
for i, size in enumerate(sizes):
    fd = os.open("out%04d" % i, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    view = memoryview(blob)[:size]
    while view:
        view = view[os.write(fd, view):]
    if sync:
        os.fsync(fd)
    os.close(fd)
"""


def direction(label, work, input_path, input_name, expected, kxcv_args, mode):
    sizes = ",".join(str(len(b)) for _, b in expected)
    gawk = ["gawk", "-v", "mode=%d" % mode, "-f", os.path.join(HERE, "peer.awk")]
    runners = {
        "kxcv": lambda d: run_timed(kxcv_args, d),
        "floor": lambda d: run_timed([sys.executable, "-c", FLOOR, input_name, sizes, "sync"], d),
        # What the syncs cost: the peers do not sync, kxcv must.
        "floor, unsynced": lambda d: run_timed(
            [sys.executable, "-c", FLOOR, input_name, sizes, "nosync"], d),
        "awk": lambda d: run_timed(gawk, d, open(os.path.join(d, input_name), "rb")),
        "python csv": lambda d: run_timed(
            [sys.executable, os.path.join(HERE, "peer.py"), str(mode), input_name], d),
    }
    # Round by round, so that every runner meets the disk in the same state:
    # sync times drift a lot from minute to minute.
    times = {who: [] for who in runners}
    rss = {who: [] for who in runners}
    for _ in range(ROUNDS):
        for who, runner in runners.items():
            d = fresh_dir(work, input_path, input_name)
            seconds, peak = runner(d)
            if not who.startswith("floor"):
                check(d, expected, who)
            times[who].append(seconds)
            rss[who].append(peak)
            shutil.rmtree(d)
    best = {who: (min(times[who]), max(rss[who])) for who in runners}
    floor = best["floor"][0]
    print("%s (%d output file%s)" % (label, len(expected), "" if len(expected) == 1 else "s"))
    for who, (seconds, peak) in best.items():
        line = "  %-15s %7.3f s  %5.2fx floor" % (who, seconds, seconds / floor)
        if who == "kxcv":
            line += "  peak RSS %.1f MiB" % (peak / 1024)
        print(line)
    return best


def main():
    kxcv = sys.argv[1]
    keep = "--keep" in sys.argv
    env_lc = {"LC_ALL": "C"}
    os.environ.update(env_lc)
    work = tempfile.mkdtemp(prefix="kxcv-bench-")
    try:
        entries = make_entries(ENTRIES)
        csv_path = os.path.join(work, "input.K3")
        dat_path = os.path.join(work, "input.DAT")
        csv_data = csv_bytes(entries)
        with open(csv_path, "wb") as f:
            f.write(csv_data)
        with open(dat_path, "wb") as f:
            f.write(b"".join(data_entry(e) for e in entries) + END + b"\r\n")
        pieces = data_pieces(entries)
        print("%d entries: CSV %.1f MiB, address data %.1f MiB" % (
            ENTRIES, len(csv_data) / 2**20, os.path.getsize(dat_path) / 2**20))
        r0 = direction("CSV to address data, kxcv --batch /M0", work, csv_path, "KXmadd.K3",
                       pieces, [kxcv, "--batch", "/M0"], 0)
        r1 = direction("address data to CSV, kxcv --batch", work, dat_path, "KXmadd.DAT",
                       [("KXmadd.K3", csv_data)], [kxcv, "--batch"], 1)

        # Ten times the entries: memory must not grow with the input.
        big = os.path.join(work, "big.DAT")
        body = b"".join(data_entry(e) for e in entries)
        with open(big, "wb") as f:
            for _ in range(10):
                f.write(body)
            f.write(END + b"\r\n")
        d = fresh_dir(work, big, "KXmadd.DAT")
        seconds, peak = run_timed([kxcv, "--batch"], d)
        if os.path.getsize(os.path.join(d, "KXmadd.K3")) != 10 * len(csv_data):
            sys.exit("bench: the large conversion wrote the wrong size")
        print("address data to CSV, %d entries (%.0f MiB): %.3f s, peak RSS %.1f MiB" % (
            10 * ENTRIES, os.path.getsize(big) / 2**20, seconds, peak / 1024))
        shutil.rmtree(d)
        ok = all(r["kxcv"][0] <= 1.5 * r["floor"][0] and
                 r["kxcv"][0] < min(r["awk"][0], r["python csv"][0]) and
                 r["kxcv"][1] < 16 * 1024 for r in (r0, r1)) and peak < 16 * 1024
        print("targets (within 1.5x the floor, faster than both peers, under 16 MiB):",
              "met" if ok else "MISSED")
    finally:
        if keep:
            print("data kept in", work)
        else:
            shutil.rmtree(work)


if __name__ == "__main__":
    main()
