"""24-bit uncompressed BMP files, bottom-up: the form the resource compiler embeds as it is."""
import struct

import numpy as np


def write_bmp(path, picture):
    """Writes an H x W x 3 array of 8-bit RGB values."""
    height, width, _ = picture.shape
    stride = (width * 3 + 3) & ~3
    rows = np.zeros((height, stride), dtype=np.uint8)
    rows[:, : width * 3] = picture[::-1, :, ::-1].reshape(height, width * 3)
    pixels = rows.tobytes()
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)
