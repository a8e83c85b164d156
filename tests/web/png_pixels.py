"""The pixels of a PNG as kurvix-render writes them (8-bit RGB, or a palette of 1 to 8 bits),
as RGBA bytes, row by row, the layout a canvas's image data has."""
import struct
import zlib


def rgba(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, palette = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunk)
            assert interlace == 0 and colour in (2, 3) and depth in (1, 2, 4, 8)
        elif kind == b"PLTE":
            palette = [chunk[i:i + 3] for i in range(0, len(chunk), 3)]
        elif kind == b"IDAT":
            idat += chunk
    raw = zlib.decompress(idat)
    channels = 3 if colour == 2 else 1
    stride = (width * channels * depth + 7) // 8
    step = max(1, channels * depth // 8)
    out = bytearray()
    previous = bytearray(stride)
    lut = None
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride if kind else 0):
            a = line[i - step] if i >= step else 0
            b = previous[i]
            c = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        if colour == 2:
            row = bytearray(width * 4)
            row[0::4], row[1::4], row[2::4] = line[0::3], line[1::3], line[2::3]
            row[3::4] = b"\xff" * width
            out += row
        else:
            if lut is None:
                per_byte = 8 // depth
                mask = (1 << depth) - 1
                colours = [p + b"\xff" for p in palette] + [b"\0\0\0\xff"] * 256
                lut = [b"".join(colours[(byte >> ((per_byte - 1 - k) * depth)) & mask]
                                for k in range(per_byte)) for byte in range(256)]
            out += b"".join(lut[byte] for byte in line)[:width * 4]
    return width, height, bytes(out)
