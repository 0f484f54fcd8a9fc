#!/usr/bin/env python3
"""Writes the small bitmaps the toolkit tests draw until the editor's panel art arrives.

tests/toolkit/TestBitmaps.h describes the same pixels; change both together. Each picture also
comes at 1.5, 2 and 3 device pixels per logical pixel, under the ids platform/DisplayScale.h gives
those scales, every device pixel the colour of the logical pixel that covers it by the rule there.
Run from the repository root: tests/resources/make-test-bitmaps.py
"""
import struct


def write_bmp(path, width, height, pixel):
    stride = (width * 3 + 3) & ~3
    rows = b""
    for y in reversed(range(height)):  # bottom-up, as BMP files are
        row = b"".join(bytes((b, g, r)) for r, g, b in (pixel(x, y) for x in range(width)))
        rows += row + b"\0" * (stride - len(row))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + rows)


def pattern(x, y):
    special = {(1, 1): (255, 255, 255), (2, 1): (255, 255, 254), (4, 2): (255, 255, 255)}
    return special.get((x, y), (40 * x + 15, 60 * y + 20, 200 - 30 * x))


def strip(x, y):
    frame = y // 3
    return (10 + 100 * frame, 200 - 50 * frame, 60 + 30 * frame)


def panel(x, y):
    return (12 + 15 * x, 20 + 18 * y, 90 + 5 * x + 3 * y)


def knob_strip(x, y):
    frame, row = y // 4, y % 4
    if x in (0, 3) and row in (0, 3):  # the corners are key-white, so the underlay shows there
        return (255, 255, 255)
    return (230 - 80 * frame, 30 + 90 * frame, 40 + 20 * frame)


def handle(x, y):
    return (255, 255, 255) if y == 0 and x in (0, 3) else (200, 40 + 30 * y, 160)


def button(x, y):
    return (60, 0, 120) if y < 3 else (250, 200, 0)


# Device pixels per logical pixel, in halves, and the file name suffix of each scale's copy.
SCALES = ((2, ""), (3, "@1.5x"), (4, "@2x"), (6, "@3x"))


def device_pixels(logical, halves):
    return (logical * halves + 1) // 2


def covering_logical(device, halves):
    return (device * 2) // halves


def write_scaled(name, width, height, pixel):
    for halves, suffix in SCALES:
        write_bmp(f"tests/resources/bitmaps/{name}{suffix}.bmp", device_pixels(width, halves),
                  device_pixels(height, halves),
                  lambda x, y: pixel(covering_logical(x, halves), covering_logical(y, halves)))


write_scaled("pattern", 6, 4, pattern)
write_scaled("strip", 3, 9, strip)
write_scaled("white", 2, 2, lambda x, y: (255, 255, 255))
write_scaled("panel", 16, 12, panel)
write_scaled("knob-strip", 4, 12, knob_strip)
write_scaled("handle", 4, 3, handle)
write_scaled("button", 4, 6, button)
