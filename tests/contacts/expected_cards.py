# What a card exported from an entry of the program's CSV should say, worked
# out here apart from kxcv's own code: the name split at its first space,
# the reading's half-width katakana made full-width by Unicode's NFKC.
import re
import unicodedata


def program_entries(path):
    """The seven fields of each line of the program's CSV (Shift-JIS, every
    field quoted, no quote inside)."""
    entries = []
    for line in open(path, 'rb').read().split(b'\r\n'):
        if not line:
            continue
        text = line.decode('cp932')
        assert text.startswith('"') and text.endswith('"'), text
        fields = text[1:-1].split('","')
        entries.append(fields + [''] * (7 - len(fields)))
    return entries


def split_name(name):
    parts = re.split('[ \u3000]', name, maxsplit=1)
    return (parts[0], parts[1] if len(parts) > 1 else '')


def wide_reading(read):
    return re.sub('[\uff61-\uff9f]+', lambda m: unicodedata.normalize('NFKC', m.group()), read)


def expected(fields):
    read, name, post, tel1, tel2, addr, note = fields
    reading = wide_reading(read)
    return {
        'fn': name,
        'n': split_name(name),
        'reading': reading,
        'phonetic': split_name(reading) if reading else ('', ''),
        'post': re.sub('^\u3012[ \u3000]?', '', post),
        'addr': addr,
        'tels': [t for t in (tel1, tel2) if t],
        'note': note,
    }
