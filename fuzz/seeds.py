#!/usr/bin/env python3
"""Seeds the fuzz targets from the tests: the statements, dates, numbers, patterns and
search texts the tests already use. Usage: seeds.py ROOT OUT"""
import glob
import os
import re
import struct
import sys

root, out = sys.argv[1], sys.argv[2]
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def literals(pattern):
    found = []
    for path in sorted(glob.glob(os.path.join(root, pattern), recursive=True)):
        with open(path, encoding='utf-8', errors='replace') as f:
            for text in LITERAL.findall(f.read()):
                try:
                    found.append(bytes(text, 'utf-8').decode('unicode_escape').encode('latin-1', 'replace'))
                except (UnicodeDecodeError, UnicodeEncodeError):
                    found.append(text.encode('utf-8'))
    return found


def write(target, seeds):
    folder = os.path.join(out, target)
    os.makedirs(folder, exist_ok=True)
    for i, seed in enumerate(dict.fromkeys(seeds)):
        with open(os.path.join(folder, '%05d' % i), 'wb') as f:
            f.write(seed)


starts = (b'select', b'insert', b'update', b'delete', b'begin', b'with', b'set ', b'call')
statements = [s for s in literals('tests/server/**/*.cpp') if s.lower().lstrip().startswith(starts)]
for path in glob.glob(os.path.join(root, 'src/reports/**/*.sql'), recursive=True):
    with open(path, 'rb') as f:
        statements.append(f.read())
write('statement', statements)
write('frontend', statements)

short = [s for s in literals('tests/server/dialect/tst_dates.cpp') + literals('tests/server/dialect/tst_functions.cpp')
         if 0 < len(s) < 40 and b'select' not in s.lower()]
write('nls', [bytes([i % 12]) + a + b'\0' + b for i, (a, b) in enumerate(zip(short, short[1:]))])

patterns = [s for s in literals('tests/platform/format/*.cpp') if len(s) < 60]
values = [0.0, 1234.5, -0.5, 46006.75, 1e300, 2958465.99, -693594.0]
write('format', [struct.pack('<d', values[i % len(values)]) + bytes([i % 256]) + p for i, p in enumerate(patterns)])

typed = [s for s in literals('tests/lookup/*.cpp') if len(s) < 60]
write('searchstatement', [bytes([i % 3, i % 9]) + b'DESCRICAO\x01' + t for i, t in enumerate(typed)])
