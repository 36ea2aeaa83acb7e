#!/usr/bin/env python3
"""Writes an X window dump (xwd, 32 bits per pixel) as a PNG file: xwd2png.py in.xwd out.png"""
import struct, sys, zlib
def xwd_to_png(data):
    h = struct.unpack('>25I', data[:100])
    header_size, depth, width, height = h[0], h[3], h[4], h[5]
    byte_order, bpp, bpl, ncolors = h[7], h[11], h[12], h[19]
    off = header_size + ncolors * 12
    # Xvfb reports 24 bits per pixel for lines of four bytes per pixel.
    if bpl < width * 4:
        raise SystemExit('only four bytes per pixel')
    rows = []
    for y in range(height):
        line = data[off + y * bpl: off + y * bpl + width * 4]
        if byte_order == 0:  # LSB first: B G R X
            px = bytearray(width * 3); px[0::3] = line[2::4]; px[1::3] = line[1::4]; px[2::3] = line[0::4]
        else:
            px = bytearray(width * 3); px[0::3] = line[1::4]; px[1::3] = line[2::4]; px[2::3] = line[3::4]
        rows.append(b'\0' + bytes(px))
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) + \
        chunk(b'IDAT', zlib.compress(b''.join(rows), 6)) + chunk(b'IEND', b'')
open(sys.argv[2], 'wb').write(xwd_to_png(open(sys.argv[1], 'rb').read()))
