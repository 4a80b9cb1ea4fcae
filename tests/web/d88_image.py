"""A PC-9801 2HD floppy for the page's tests: a raw image formatted by
mformat (77 cylinders, 2 heads, 8 sectors of 1024 bytes), its files put in
by mcopy, and the D88 header and sector headers written around it."""
import os
import struct
import subprocess

CYLINDERS, HEADS, SECTORS, SECTOR_BYTES = 77, 2, 8, 1024
HEADER = 0x2B0
MTOOLS = dict(os.environ, MTOOLS_SKIP_CHECK="1")


def mtools(*argv, **kwargs):
    return subprocess.run(list(argv), env=MTOOLS, capture_output=True, check=True, **kwargs)


def format_raw(path, files):
    """A raw 2HD image at path holding files (DOS name -> bytes)."""
    mtools("mformat", "-C", "-i", path, "-t", str(CYLINDERS), "-h", str(HEADS), "-s", str(SECTORS),
           "-S", "3", "-M", "1024", "-c", "1", "-r", "6", "-L", "2", "-R", "1", "-m", "0xfe", "::")
    directory = path + ".files"
    os.makedirs(directory)
    for name, data in files.items():
        with open(os.path.join(directory, name), "wb") as f:
            f.write(data)
        mtools("mcopy", "-o", "-i", path, os.path.join(directory, name), "::" + name)


def d88_of_raw(raw):
    """The D88 disk of a raw 2HD image."""
    tracks = CYLINDERS * HEADS
    table = bytearray(HEADER)
    table[0:8] = b"KXCVTEST"
    table[0x1B] = 0x20  # 2HD
    body = bytearray()
    at = 0
    for track in range(tracks):
        struct.pack_into("<I", table, 0x20 + 4 * track, HEADER + len(body))
        for r in range(1, SECTORS + 1):
            body += bytes([track // HEADS, track % HEADS, r, 3]) + struct.pack("<H", SECTORS) + bytes(8)
            body += struct.pack("<H", SECTOR_BYTES)
            body += raw[at:at + SECTOR_BYTES]
            at += SECTOR_BYTES
    struct.pack_into("<I", table, 0x1C, HEADER + len(body))
    return bytes(table + body)


def raw_of_d88(d88):
    """The raw image of a D88's first disk, as d88_of_raw lays it out."""
    raw = bytearray()
    for track in range(CYLINDERS * HEADS):
        at = struct.unpack_from("<I", d88, 0x20 + 4 * track)[0]
        for _ in range(SECTORS):
            length = struct.unpack_from("<H", d88, at + 14)[0]
            raw += d88[at + 16:at + 16 + length]
            at += 16 + length
    return bytes(raw)


def files_in(raw_path):
    """DOS name -> bytes of the files in the root of a raw image, by mcopy."""
    names = mtools("mdir", "-b", "-i", raw_path, "::/").stdout.decode().split()
    return {name.rsplit("/", 1)[-1]: mtools("mcopy", "-n", "-i", raw_path, name, "-").stdout for name in names}


def fsck_problems(raw_path):
    run = subprocess.run(["fsck.fat", "-n", raw_path], capture_output=True)
    return "" if run.returncode == 0 else run.stdout.decode() + run.stderr.decode()
