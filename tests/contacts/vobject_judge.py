# Python's vobject reads every card kxcv exported and finds the fields the
# program's CSV holds. Usage: vobject_judge.py PROGRAM.K3 CARDS.vcf 3.0|4.0
# Prints each difference; exit 0 when there is none, 77 without vobject.
import sys

try:
    import vobject
except ImportError:
    sys.exit(77)

from expected_cards import expected, program_entries

source, cards_path, version = sys.argv[1:4]
entries = program_entries(source)
text = open(cards_path, 'rb').read().decode('utf-8')
cards = list(vobject.readComponents(text))
problems = []
if len(cards) != len(entries):
    problems.append('%d cards for %d entries' % (len(cards), len(entries)))


def value(card, name):
    return card.contents[name][0].value if name in card.contents else ''


uids = set()
for number, (card, fields) in enumerate(zip(cards, entries), 1):
    want = expected(fields)
    got = {
        'fn': value(card, 'fn'),
        'n': (card.n.value.family, card.n.value.given),
        'phonetic': (value(card, 'x-phonetic-last-name'), value(card, 'x-phonetic-first-name')),
        'tels': [t.value for t in card.contents.get('tel', [])],
        'note': value(card, 'note'),
        'post': card.adr.value.code if 'adr' in card.contents else '',
        'addr': card.adr.value.street if 'adr' in card.contents else '',
    }
    if version == '3.0':
        got['reading'] = value(card, 'sort-string')
        got['label'] = value(card, 'label')
    else:
        got['reading'] = ' '.join(card.n.params.get('SORT-AS', [''])[0].split(','))
        got['label'] = card.adr.params.get('LABEL', [''])[0] if 'adr' in card.contents else ''
    want['label'] = want['addr']
    want['reading'] = want['reading'] if version == '3.0' else ' '.join(p for p in want['phonetic'] if p)
    if value(card, 'version') != version:
        problems.append('card %d: version %r' % (number, value(card, 'version')))
    for key in want:
        if got[key] != want[key]:
            problems.append('card %d: %s is %r, not %r' % (number, key, got[key], want[key]))
    uids.add(value(card, 'uid'))
if len(uids) != len(cards):
    problems.append('%d different UIDs for %d cards' % (len(uids), len(cards)))
for p in problems:
    print(p)
print('%d cards read' % len(cards))
sys.exit(1 if problems else 0)
