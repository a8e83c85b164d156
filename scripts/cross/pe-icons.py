#!/usr/bin/env python3
"""Prints the SHA-256 of each icon image (RT_ICON) in a Windows program, one a line."""
import hashlib
import sys

import pefile

pe = pefile.PE(sys.argv[1], fast_load=True)
pe.parse_data_directories(
    directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
resources = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
for kind in resources.entries if resources else []:
    if kind.id != pefile.RESOURCE_TYPE["RT_ICON"]:
        continue
    for icon in kind.directory.entries:
        for language in icon.directory.entries:
            data = pe.get_data(language.data.struct.OffsetToData, language.data.struct.Size)
            print(hashlib.sha256(data).hexdigest())
