# khard takes kxcv's export into a scratch address book (a folder of one
# card per file, as a contacts sync keeps it) and lists each entry's name
# and telephones, and for a few of them the reading. Usage:
# khard_judge.py PROGRAM.K3 CARDS.vcf DIR. Prints each difference; exit 0
# when there is none, 77 without khard.
import ast
import os
import re
import shutil
import subprocess
import sys

from expected_cards import expected, program_entries

khard = shutil.which('khard')
if not khard:
    sys.exit(77)
source, cards_path, work = sys.argv[1:4]
book = os.path.join(work, 'book')
os.makedirs(book)
text = open(cards_path, 'rb').read().decode('utf-8')
for i, card in enumerate(re.findall(r'BEGIN:VCARD\r\n.*?END:VCARD\r\n', text, re.S)):
    with open(os.path.join(book, '%04d.vcf' % i), 'w', encoding='utf-8', newline='') as f:
        f.write(card)
config = os.path.join(work, 'khard.conf')
with open(config, 'w') as f:
    f.write('[addressbooks]\n[[scratch]]\npath = %s\n[general]\neditor = /bin/true\nmerge_editor = /bin/true\n'
            '[vcard]\nprivate_objects = PHONETIC-LAST-NAME, PHONETIC-FIRST-NAME\n' % book)


def run(*args):
    r = subprocess.run([khard, '-c', config] + list(args), capture_output=True, text=True,
                       env=dict(os.environ, HOME=work, XDG_CONFIG_HOME=work))
    if r.returncode != 0:
        print('khard %s: %s' % (' '.join(args), r.stderr.strip()))
        sys.exit(1)
    return r.stdout


entries = program_entries(source)
listed = {}
for line in run('list', '--parsable', '--fields', 'uid,formatted_name,last_name,first_name,phone_numbers').splitlines():
    uid, fn, last, first, phones = line.split('\t')
    listed[uid] = (fn, (last, first), [n for kind in ast.literal_eval(phones or '{}').values() for n in kind])
cards = re.findall(r'UID:(\S+)\r\n', text)
problems = []
if len(listed) != len(entries):
    problems.append('khard lists %d contacts for %d entries' % (len(listed), len(entries)))
for number, (uid, fields) in enumerate(zip(cards, entries), 1):
    want = expected(fields)
    got = listed.get(uid)
    if got is None:
        problems.append('entry %d: not listed' % number)
        continue
    if got[0] != want['fn'] or got[1] != want['n'] or sorted(got[2]) != sorted(want['tels']):
        problems.append('entry %d: khard lists %r, not %r' % (number, got, (want['fn'], want['n'], want['tels'])))
# The readings through khard's own view of a card, for the entries that have one.
shown = 0
for uid, fields in zip(cards, entries):
    want = expected(fields)
    if not want['reading'] or shown >= 5:
        continue
    shown += 1
    yaml = run('show', '--format', 'yaml', 'uid:' + uid)
    for name, part in zip(('PHONETIC-LAST-NAME', 'PHONETIC-FIRST-NAME'), want['phonetic']):
        if part and not re.search(r'^\s*%s: %s$' % (name, re.escape(part)), yaml, re.M):
            problems.append('%s: khard shows no %s %r' % (uid, name, part))
for p in problems:
    print(p)
print('%d contacts listed, %d readings shown' % (len(listed), shown))
sys.exit(1 if problems else 0)
