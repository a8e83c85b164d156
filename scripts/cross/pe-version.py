#!/usr/bin/env python3
"""Prints the version information of a Windows program (.exe, .msi's are not PE files): one
"Name=Value" line for each string of its version resource, and FileVersion numbers as
"FixedFileVersion=a.b.c.d". Exit 1 when it has none."""
import sys

import pefile

pe = pefile.PE(sys.argv[1], fast_load=True)
pe.parse_data_directories(
    directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
found = False
for info in getattr(pe, "FileInfo", []) or []:
    for entry in info:
        for table in getattr(entry, "StringTable", []):
            for name, value in table.entries.items():
                print(f"{name.decode()}={value.decode()}")
                found = True
for fixed in getattr(pe, "VS_FIXEDFILEINFO", []) or []:
    ms, ls = fixed.FileVersionMS, fixed.FileVersionLS
    print(f"FixedFileVersion={ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}")
sys.exit(0 if found else 1)
