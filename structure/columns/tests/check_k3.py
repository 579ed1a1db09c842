#!/usr/bin/python3
"""Independent recount of a column drawing file (".K3").

usage: check_k3.py FILE.K3 FLOORS NAME1 .. NAME10
Reads the header (five floor end records) and the 25 columns of five 16-bit
words in each record, counts the columns by floor, species, length, section
and grade, and prints the column list as "Work.TXT" holds it (UTF-8 here).
"""
import struct
import sys

path, floors, names = sys.argv[1], int(sys.argv[2]), [''] + sys.argv[3:13]
data = open(path, 'rb').read()
records = [data[i:i + 256] for i in range(0, len(data) - 255, 256)]
ends = struct.unpack_from('<5h', records[0])
columns = {f: [] for f in range(1, 6)}
start = 1
for floor, end in enumerate(ends, 1):
    if end == 0:
        continue
    for rec in records[start:end]:
        for e in range(25):
            columns[floor].append(struct.unpack_from('<5h', rec, 10 * e))
    start = end

counts = {}
for f in range(1, min(floors, 5) + 1):
    for x, y, word, species, size in columns[f]:
        if word <= 0 or word == 13:
            continue
        length = {1: 3, 2: 2}.get(word // 100, 1)
        if f % 2 == 0 and length == 3:
            continue
        k = word % 100
        group = species if 1 <= species <= 10 else 11
        grade = 1
        if k in (7, 8):
            item = 6
        elif k in (9, 10, 11):
            item, group = k - 2, 11
        elif k <= 6:
            item, grade = min(max(size, 1), 5), max(k, 1)
        else:
            continue
        key = (f, group, length, item, grade)
        counts[key] = counts.get(key, 0) + 1

LENGTH = ['', ' ３ｍ柱 ', ' ４ｍ柱 ', ' 通し柱 ']
ITEM = ['', ' 3.5寸', ' 4.0寸', ' 4.5寸', ' 5.0寸', ' 5.5寸', '半　柱', '床　柱', '玄関柱', '鉄骨柱']
GRADE = ['', '一等並柱', '一 等 柱', '一方無地', '二方無地', '三方無地', '四方無地']
for key in sorted(counts):
    f, group, length, item, grade = key
    text = '%d階 ' % f + (names[group][:5] if group <= 10 else '') + LENGTH[length] + ITEM[item]
    if item <= 6:
        text += ' ' + GRADE[grade]
    print('"%s",%d,"本"' % (text, counts[key]))
