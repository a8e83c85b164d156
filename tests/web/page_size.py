#!/usr/bin/env python3
"""The page's size budget: the files a browser loads, gzipped, at most 100 KB together; and the
single file alone, gzipped, within the same budget.

    page_size.py PAGE_DIR
"""
import gzip
import os
import sys

BUDGET = 100 * 1024
page = sys.argv[1]
files = ["index.html", "kurvix-engine.wasm", "sw.js", "manifest.webmanifest", "kurvix.svg"]
failed = 0


def packed(name):
    with open(os.path.join(page, name), "rb") as data:
        return len(gzip.compress(data.read(), 9))


total = 0
for name in files:
    size = packed(name)
    total += size
    print("     %-22s %7d bytes gzipped" % (name, size))
for what, size in (("the page's files", total), ("kurvix.html", packed("kurvix.html"))):
    ok = size <= BUDGET
    failed += not ok
    print("%s %s: %d bytes gzipped (%.1f KB of %d KB)" % ("ok  " if ok else "FAIL", what, size,
                                                          size / 1024, BUDGET // 1024))
sys.exit(1 if failed else 0)
