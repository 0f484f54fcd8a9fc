"""Lettering: hinted glyphs from Debian's DejaVu fonts at the canvas's scale, placed on whole device
pixels to stay crisp. Sizes are in panel pixels."""
import numpy as np
from PIL import Image, ImageDraw, ImageFont

from raster import device_position

FONT_FOLDER = "/usr/share/fonts/truetype/dejavu/"
LABEL = ("DejaVuSansCondensed-Bold.ttf", 9)
BUTTON = ("DejaVuSansCondensed-Bold.ttf", 9)
NAME = ("DejaVuSansCondensed-Bold.ttf", 14)
TITLE = ("DejaVuSans-Bold.ttf", 26)
BODY = ("DejaVuSansCondensed.ttf", 10)


def font(face, scale):
    """The face at its size times the scale, in whole device pixels (the fonts are hinted for those)."""
    name, size = face
    return ImageFont.truetype(FONT_FOLDER + name, device_position(size, scale))


def text_mask(c, text, face, centre_x, baseline):
    """Coverage (0 to 1) per device pixel of canvas c of text centred on centre_x with its baseline
    on the given row, both in panel pixels."""
    image = Image.new("L", (c.width, c.height), 0)
    draw = ImageDraw.Draw(image)
    position = (device_position(centre_x, c.scale), device_position(baseline, c.scale))
    draw.text(position, text, font=font(face, c.scale), fill=255, anchor="ms")
    return np.asarray(image, dtype=float) / 255.0
