"""Lettering at 1:1: hinted glyphs from Debian's DejaVu fonts, placed on whole pixels to stay crisp."""
import numpy as np
from PIL import Image, ImageDraw, ImageFont

FONT_FOLDER = "/usr/share/fonts/truetype/dejavu/"
LABEL = ("DejaVuSansCondensed-Bold.ttf", 9)
BUTTON = ("DejaVuSansCondensed-Bold.ttf", 9)
NAME = ("DejaVuSansCondensed-Bold.ttf", 14)
TITLE = ("DejaVuSans-Bold.ttf", 26)
BODY = ("DejaVuSansCondensed.ttf", 10)


def font(face):
    name, size = face
    return ImageFont.truetype(FONT_FOLDER + name, size)


def text_mask(width, height, text, face, centre_x, baseline, spacing=0):
    """Coverage (0 to 1) of text centred on centre_x with its baseline on the given row.

    spacing adds pixels between letters, for the tracked capitals of the product name.
    """
    image = Image.new("L", (width, height), 0)
    draw = ImageDraw.Draw(image)
    f = font(face)
    if spacing == 0:
        draw.text((round(centre_x), baseline), text, font=f, fill=255, anchor="ms")
    else:
        advances = [f.getlength(ch) for ch in text]
        x = round(centre_x - (sum(advances) + spacing * (len(text) - 1)) / 2)
        for ch, advance in zip(text, advances):
            draw.text((x, baseline), ch, font=f, fill=255, anchor="ls")
            x += round(advance + spacing)
    return np.asarray(image, dtype=float) / 255.0


def text_width(text, face):
    return font(face).getlength(text)
