#!/usr/bin/env python3
"""Writes the program's progress animation: a ring of eight dots with one
blue dot running round it, 32 x 32 pixels, eight frames of 100 ms, looping.

The wait windows play it with QMovie; it is a GIF image, kept under the
name the windows look for ("progress.avi" beside the program), which QMovie
recognises by its content.

Usage: make-progress-animation.py OUTPUT
"""

import math
import struct
import sys

SIZE = 32
FRAMES = 8
# Background (the window's face), the ring's dots, the running dot, its trail.
PALETTE = [(240, 240, 240), (200, 200, 200), (0, 64, 200), (120, 160, 230)]


def frame_pixels(step):
    pixels = [0] * (SIZE * SIZE)
    for dot in range(FRAMES):
        angle = 2 * math.pi * dot / FRAMES - math.pi / 2
        cx = SIZE / 2 + 11 * math.cos(angle)
        cy = SIZE / 2 + 11 * math.sin(angle)
        colour = 2 if dot == step else 3 if dot == (step - 1) % FRAMES else 1
        for y in range(SIZE):
            for x in range(SIZE):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= 3.2 ** 2:
                    pixels[y * SIZE + x] = colour
    return pixels


def lzw_codes(pixels):
    """Codes of 3 bits with a clear code before every second pixel, so the
    code table never grows past 3 bits: simple and valid for every reader."""
    clear, end = 4, 5
    codes = []
    for i in range(0, len(pixels), 2):
        codes.append(clear)
        codes.extend(pixels[i:i + 2])
    codes.append(end)
    data, bits, count = bytearray(), 0, 0
    for code in codes:
        bits |= code << count
        count += 3
        while count >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        data.append(bits & 0xFF)
    return bytes(data)


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def main():
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", SIZE, SIZE, 0xF1, 0, 0)  # global table of 4 colours
    for r, g, b in PALETTE:
        out += bytes((r, g, b))
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for step in range(FRAMES):
        out += b"\x21\xF9\x04\x04" + struct.pack("<H", 10) + b"\x00\x00"  # 100 ms
        out += b"\x2C" + struct.pack("<HHHHB", 0, 0, SIZE, SIZE, 0)
        out += b"\x02" + sub_blocks(lzw_codes(frame_pixels(step)))
    out += b"\x3B"
    with open(sys.argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
