#!/usr/bin/python3
"""Independent reader of the quantity list "Work.TXT": prints item|quantity|unit per line."""
import csv
import sys

with open(sys.argv[1], newline='', encoding='cp932') as f:
    for row in csv.reader(f):
        print('|'.join(row))
