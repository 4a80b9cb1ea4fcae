"""kxcv's speed and memory against the floor and two peers, through --batch
and through the menu.

bench.py BUILD_DIR [--keep]: generates the data in a temporary directory and
times, round by round (every way meets the disk in the same state: synced,
no files removed since the start), each way of converting it: kxcv
--batch; kxcv from the menu, headless and in an 80 x 25 tmux pane (RETURN
y, then yes to Quit); the floor (bench/floor.cpp: the input read in 1 MiB
blocks, exactly kxcv's output bytes written, each file synced; the same
unsynced; and the same through a temporary renamed to each name and the
directory synced, as kxcv's DOS writes every output); awk and Python's csv
module. Every output is checked against the expected bytes. It prints the
medians of the wall-clock and CPU (user + sys) times, every ratio beside
its target and MISSED on the line of a target missed (against the floor
through the temporary, as kxcv's every output must go), the peak memory of every
kxcv run (also for an input four times larger), then the idle load of
bench/idle_cpu and, where build-web/ holds a web build, the page's figures
(bench/web_speed.py). Exit 0 when every target was met, 1 otherwise."""
import os
import statistics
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
ROUNDS = 7
# RETURN on eXec, yes, then yes to the Quit question that follows.
KEYS = "RETURN y y"
MIB = 1024  # KiB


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



class Timing:
    """One run: wall-clock and CPU seconds, peak RSS in KiB."""

    def __init__(self, wall, cpu, peak):
        self.wall, self.cpu, self.peak = wall, cpu, peak


def run_timed(argv, cwd, stdin=None, want=0):
    """One child process under GNU time, which takes the peak RSS: a child
    forked from this large Python process would count the parent's pages as
    its own until it execs. The CPU is the rusage of time and its child
    (microseconds; time itself adds about a millisecond to every way)."""
    report = os.path.join(cwd, ".rss")
    argv = ["/usr/bin/time", "-f", "%M", "-o", report] + argv
    t0 = time.perf_counter()
    child = subprocess.Popen(argv, cwd=cwd, stdin=stdin, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - t0
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != want:
        sys.exit("bench: %s exited %d" % (" ".join(argv), child.returncode))
    with open(report) as f:
        peak = int(f.read().split()[-1])
    os.remove(report)
    return Timing(wall, usage.ru_utime + usage.ru_stime, peak)


def run_in_tmux(argv, cwd, want=255):
    """argv in a detached 80 x 25 tmux pane: the seconds from start to end as
    the pane's shell measured them, the CPU and peak RSS as GNU time did."""
    # A server of its own each time: one killed just before may still be
    # going away on the last one's socket.
    sock = "kxcv-bench-%d-%d" % (os.getpid(), time.monotonic_ns())
    quoted = " ".join("'%s'" % a for a in argv)
    script = ("s=$(date +%%s.%%N); /usr/bin/time -f '%%U %%S %%M' -o .time %s; c=$?; "
              "e=$(date +%%s.%%N); echo $s $e $c > .done.tmp; mv .done.tmp .done" % quoted)
    subprocess.check_call(["tmux", "-L", sock, "-f", "/dev/null", "new-session", "-d", "-x", "80",
                           "-y", "25", "-c", cwd, "sh", "-c", script + "; sleep 1"])
    done = os.path.join(cwd, ".done")
    try:
        while not os.path.exists(done):
            time.sleep(0.02)
        start, end, code = open(done).read().split()
    finally:
        subprocess.call(["tmux", "-L", sock, "kill-server"], stderr=subprocess.DEVNULL)
    if int(code) != want:
        sys.exit("bench: %s in tmux exited %s" % (quoted, code))
    with open(os.path.join(cwd, ".time")) as f:
        user, system, peak = f.read().split()[-3:]
    for name in (".done", ".time"):
        os.remove(os.path.join(cwd, name))
    return Timing(float(end) - float(start), float(user) + float(system), int(peak))


def fresh_dir(work, input_path, name):
    d = tempfile.mkdtemp(dir=work)
    os.link(input_path, os.path.join(d, name))
    return d


def check(d, input_name, expected, who):
    written = sorted(f for f in os.listdir(d) if f != input_name and not f.startswith("."))
    if written != sorted(name for name, _ in expected):
        sys.exit("bench: %s wrote %s" % (who, ", ".join(written)))
    for name, want in expected:
        with open(os.path.join(d, name), "rb") as f:
            if f.read() != want:
                sys.exit("bench: %s wrote %s differently" % (who, name))


class Report:
    """The lines printed and whether every target was met."""

    def __init__(self):
        self.met = True

    def target(self, text, ratio, limit, strict=False):
        ok = ratio < limit if strict else ratio <= limit
        self.met = self.met and ok
        print("  %-48s %5.2fx  target %s %.1fx%s" % (text, ratio, "<" if strict else "<=", limit,
                                                       "" if ok else "  MISSED"))

    def below(self, text, value, limit, unit):
        ok = value < limit
        self.met = self.met and ok
        print("  %-48s %5.1f %s  target < %g %s%s" % (text, value, unit, limit, unit,
                                                       "" if ok else "  MISSED"))


def direction(label, work, input_path, input_name, expected, args, mode, bench_dir, report, outputs):
    kxcv = os.path.join(bench_dir, "kxcv")
    floor = os.path.join(bench_dir, "bench", "floor")
    # The floor's source of the output bytes, beside the input.
    expected_path = os.path.join(work, "expected-%d" % mode)
    with open(expected_path, "wb") as f:
        for _, data in expected:
            f.write(data)
    sizes = ["%s:%d" % (name, len(data)) for name, data in expected]
    gawk = ["gawk", "-v", "mode=%d" % mode, "-f", os.path.join(HERE, "peer.awk")]
    ways = {
        "kxcv --batch": lambda d: run_timed([kxcv, "--batch"] + args, d),
        "kxcv headless": lambda d: run_timed(
            [kxcv, "--display=headless", "--keys=" + KEYS] + args, d, want=255),
        "kxcv terminal": lambda d: run_in_tmux([kxcv, "--keys=" + KEYS] + args, d),
        "floor": lambda d: run_timed([floor, input_name, expected_path, "sync"] + sizes, d),
        "floor, unsynced": lambda d: run_timed(
            [floor, input_name, expected_path, "nosync"] + sizes, d),
        "floor, via $$$": lambda d: run_timed([floor, input_name, expected_path, "temp"] + sizes, d),
        "awk": lambda d: run_timed(gawk, d, open(os.path.join(d, input_name), "rb")),
        "python csv": lambda d: run_timed(
            [sys.executable, os.path.join(HERE, "peer.py"), str(mode), input_name], d),
    }
    runs = {way: [] for way in ways}
    # Every way's outputs stay until the benchmark is over: on ext4 each
    # new file's inode is looked for past the inodes freed in the last
    # minute or more, and removing a round's thousands of files between
    # runs made the next runs' file creation cost up to ten times as much
    # kernel time, more for some ways than for others.
    need = ROUNDS * len(ways) * sum(len(data) for _, data in expected)
    if shutil.disk_usage(work).free < need * 1.2:
        sys.exit("bench: %s needs %.1f GiB free for the outputs" % (work, need * 1.2 / 2**30))
    for _ in range(ROUNDS):
        for way, runner in ways.items():
            d = fresh_dir(work, input_path, input_name)
            # The previous way's writes are flushed first, so that no way
            # pays for another's.
            os.sync()
            runs[way].append(runner(d))
            check(d, input_name, expected, way)
            outputs.append(d)
    os.remove(expected_path)
    wall = {way: statistics.median(t.wall for t in runs[way]) for way in ways}
    cpu = {way: statistics.median(t.cpu for t in runs[way]) for way in ways}
    print("%s (%d output file%s), medians of %d interleaved rounds" % (
        label, len(expected), "" if len(expected) == 1 else "s", ROUNDS))
    for way in ways:
        line = "  %-16s %7.3f s wall %5.2fx floor  %7.3f s CPU" % (
            way, wall[way], wall[way] / wall["floor"], cpu[way])
        if way.startswith("kxcv"):
            line += "  peak RSS %.1f MiB" % (max(t.peak for t in runs[way]) / MIB)
        print(line)
    # Every output is written as a temporary, synced, renamed to its name
    # (never in place) and its directory synced, so that the rename lasts:
    # the least work for kxcv's output includes that rename and that sync,
    # which cost the floor itself 10 to 15% more CPU and, for 1,000 pieces,
    # a quarter more time. The targets are against the floor that does
    # them; the plain floor's ratios are shown beside.
    report.target("kxcv --batch wall / floor via $$$", wall["kxcv --batch"] / wall["floor, via $$$"], 1.3)
    print("  %-48s %5.2fx" % ("kxcv --batch wall / plain floor", wall["kxcv --batch"] / wall["floor"]))
    report.target("kxcv --batch CPU / floor via $$$'s CPU", cpu["kxcv --batch"] / cpu["floor, via $$$"], 1.2)
    print("  %-48s %5.2fx" % ("kxcv --batch CPU / plain floor's CPU", cpu["kxcv --batch"] / cpu["floor"]))
    for way in ("kxcv headless", "kxcv terminal"):
        report.target("%s wall / kxcv --batch" % way, wall[way] / wall["kxcv --batch"], 1.3)
    if mode == 1:
        for peer in ("awk", "python csv"):
            report.target("kxcv --batch wall / %s" % peer, wall["kxcv --batch"] / wall[peer], 1.0,
                              strict=True)
    else:
        # The peers do not sync the 1,000 files; kxcv must: beside the
        # unsynced floor the cost of that shows.
        for peer in ("awk", "python csv"):
            print("  %-48s %5.2fx  (unsynced floor %.3f s)" % (
                "%s wall / unsynced floor" % peer, wall[peer] / wall["floor, unsynced"],
                wall["floor, unsynced"]))
    for way in ways:
        if way.startswith("kxcv"):
            report.below("%s peak RSS" % way, max(t.peak for t in runs[way]) / MIB, 16, "MiB")


# Old codes and none, on real addresses: what --postal-codes meets in an
# old book (filled in, several candidates, a merged town, Kyoto's streets).
POSTAL_BOOK = [("150", "東京都渋谷区渋谷2-15-1"), ("", "府中市宮西町1-1"), ("", "大阪市北区梅田3-1-1"),
               ("231", "横浜市中区山下町1"), ("060", "札幌市北区北十条西6丁目"), ("336", "埼玉県浦和市高砂3-15-1"),
               ("", "京都市中京区河原町通三条上る恵比須町"), ("812", "福岡市博多区博多駅前2-1"),
               ("154-0024", "東京都世田谷区三軒茶屋2-11-22"), ("", "府中市")]
POSTAL_ENTRIES = 10000


def postal_codes(kxcv, work, report):
    """--postal-codes on a book of POSTAL_ENTRIES entries: wall and peak
    RSS, medians of 5 runs, the table's loading included."""
    book = b"".join(b'"%s","%s","%s","","","%s",""\r\n' % (sjis("ﾃｽﾄ"), sjis("名前%d" % i), sjis(post), sjis(address))
                    for i in range(POSTAL_ENTRIES) for post, address in [POSTAL_BOOK[i % len(POSTAL_BOOK)]])
    d = os.path.join(work, "postal")
    os.makedirs(d)
    with open(os.path.join(d, "book.K3"), "wb") as f:
        f.write(book)
    runs = sorted((run_timed([kxcv, "--postal-codes=book.K3", "--output=out.K3"], d) for _ in range(5)),
                  key=lambda t: t.wall)
    shutil.rmtree(d)
    print("--postal-codes, %d entries, medians of 5 runs" % POSTAL_ENTRIES)
    report.below("--postal-codes wall", runs[2].wall, 1, "s")
    report.below("--postal-codes peak RSS", max(t.peak for t in runs) / MIB, 64, "MiB")


def main():
    bench_dir = os.path.abspath(sys.argv[1])
    kxcv = os.path.join(bench_dir, "kxcv")
    keep = "--keep" in sys.argv
    os.environ["LC_ALL"] = "C"
    print("%d cores" % os.cpu_count())
    report = Report()
    work = tempfile.mkdtemp(prefix="kxcv-bench-")
    outputs = []  # the runs' directories, removed at the end
    try:
        entries = make_entries(ENTRIES)
        csv_path = os.path.join(work, "input.K3")
        dat_path = os.path.join(work, "input.DAT")
        csv_data = csv_bytes(entries)
        with open(csv_path, "wb") as f:
            f.write(csv_data)
        body = b"".join(data_entry(e) for e in entries)
        with open(dat_path, "wb") as f:
            f.write(body + END + b"\r\n")
        print("%d entries: CSV %.1f MiB, address data %.1f MiB" % (
            ENTRIES, len(csv_data) / 2**20, os.path.getsize(dat_path) / 2**20))
        direction("CSV to address data, /M0", work, csv_path, "KXmadd.K3",
                  data_pieces(entries), ["/M0"], 0, bench_dir, report, outputs)
        direction("address data to CSV", work, dat_path, "KXmadd.DAT",
                  [("KXmadd.K3", csv_data)], [], 1, bench_dir, report, outputs)

        # Four times the entries (more than the 999 pieces of the other
        # direction hold): memory must not grow with the input.
        big = os.path.join(work, "big.DAT")
        with open(big, "wb") as f:
            for _ in range(4):
                f.write(body)
            f.write(END + b"\r\n")
        print("address data to CSV, %d entries (%.0f MiB)" % (4 * ENTRIES, os.path.getsize(big) / 2**20))
        for way, argv, want in (("kxcv --batch", [kxcv, "--batch"], 0),
                                ("kxcv headless", [kxcv, "--display=headless", "--keys=" + KEYS], 255)):
            d = fresh_dir(work, big, "KXmadd.DAT")
            t = run_timed(argv, d, want=want)
            if os.path.getsize(os.path.join(d, "KXmadd.K3")) != 4 * len(csv_data):
                sys.exit("bench: the large conversion wrote the wrong size")
            shutil.rmtree(d)
            print("  %-16s %7.3f s wall" % (way, t.wall))
            report.below("%s peak RSS" % way, t.peak / MIB, 16, "MiB")

        postal_codes(kxcv, work, report)

        # Idle: the program waiting for a key in a pseudo-terminal.
        idle = subprocess.run([os.path.join(bench_dir, "bench", "idle_cpu"), kxcv])
        if idle.returncode != 0:
            report.met = False

        # The page, where a web build (scripts/web --build-only) is there.
        build_web = os.path.join(os.path.dirname(HERE), "build-web")
        if os.path.exists(os.path.join(build_web, "kxcv.wasm")):
            print("the page (%s) in headless Chromium against this kxcv --batch" % build_web)
            sys.stdout.flush()
            # The browser tests' Python: the system's, with its websockets.
            python = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
            page = subprocess.run([python, os.path.join(HERE, "web_speed.py"), kxcv, build_web])
            if page.returncode != 0:
                report.met = False
        else:
            print("no web build in %s: the page not timed (scripts/web --build-only)" % build_web)
        print("every target met" if report.met else "some target MISSED")
    finally:
        if keep:
            for d in outputs:
                shutil.rmtree(d)
            print("data kept in", work)
        else:
            shutil.rmtree(work)
    return 0 if report.met else 1

if __name__ == "__main__":
    sys.exit(main())
