"""The peer in Python: the same conversion as kxcv with the csv module.

python3 peer.py 0|1 INPUT (outputs in the current directory)."""
import csv
import sys

SEP = ";" + "-" * 47
END = "ADDRES_DAT_END:"


def to_data(path):
    piece, count = 0, 0
    out = open("KXmadd.DAT", "w", encoding="latin-1", newline="\r\n")
    with open(path, encoding="latin-1", newline="") as f:
        for row in csv.reader(f, skipinitialspace=True):
            out.write(SEP + "\n")
            for i in range(7):
                v = row[i] if i < len(row) else ""
                out.write(v[:48].ljust(48) + "\n")
            count += 1
            if count == 160:
                out.write(END + "\n")
                out.close()
                piece, count = piece + 1, 0
                out = open("KXmadd.%03d" % piece, "w", encoding="latin-1", newline="\r\n")
    out.write(END + "\n")
    out.close()


def to_csv(path):
    with open(path, encoding="latin-1", newline="\r\n") as f, \
            open("KXmadd.K3", "w", encoding="latin-1", newline="") as out:
        w = csv.writer(out, quoting=csv.QUOTE_ALL, lineterminator="\r\n")
        lines = (line.rstrip("\r\n") for line in f)
        for first in lines:
            if first.startswith(END):
                break
            w.writerow([next(lines).rstrip(" \r\n") for _ in range(7)])


if __name__ == "__main__":
    (to_data if sys.argv[1] == "0" else to_csv)(sys.argv[2])
