#!/usr/bin/env python3
"""Prints the target path of a Windows shell link (.lnk): its LinkInfo's local base path."""
import struct
import sys

data = open(sys.argv[1], "rb").read()
if data[:4] != b"\x4c\x00\x00\x00":
    sys.exit("lnk-target: not a shell link")
flags = struct.unpack_from("<I", data, 0x14)[0]
at = 0x4C
if flags & 0x1:  # an item ID list comes first
    at += 2 + struct.unpack_from("<H", data, at)[0]
if not flags & 0x2:
    sys.exit("lnk-target: the link has no LinkInfo")
info = at
header = struct.unpack_from("<I", data, info + 4)[0]
if header >= 0x24:  # the Unicode path, where there is one
    offset = struct.unpack_from("<I", data, info + 0x1C)[0]
    end = offset
    while data[info + end:info + end + 2] != b"\x00\x00":
        end += 2
    print(data[info + offset:info + end].decode("utf-16-le"))
else:
    offset = struct.unpack_from("<I", data, info + 0x10)[0]
    print(data[info + offset:data.index(b"\x00", info + offset)].decode("mbcs" if sys.platform == "win32" else "latin-1"))
