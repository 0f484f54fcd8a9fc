"""The toggle buttons (bitmaps 1006, 1007, 1008 at the normal scale) and the dark slots they sit in.

Each bitmap holds the unlit look above the lit one. A button is drawn opaque, so its rounded
corners are blended with the slot colour that surrounds it in the panel.
"""
import numpy as np

import layout
import palette
import text
from raster import Canvas, bevel, inside, rounded_rect, to_bytes

UNLIT = {"top": (160, 164, 171), "bottom": (108, 112, 119), "edge": (222, 226, 232), "ink": (36, 38, 42)}
LIT = {"top": (196, 244, 252), "bottom": (110, 204, 228), "edge": (236, 252, 255), "ink": (10, 56, 70)}


def draw_slot(c, left, top, width, height):
    """A sunken, dark opening one pixel larger than the button on each side."""
    rim = rounded_rect(c, left - 2, top - 2, left + width + 2, top + height + 2, 3)
    bevel(c, rim, 1.0, palette.HIGHLIGHT, palette.SHADOW, strength=0.8, sunken=True)
    c.paint(inside(rounded_rect(c, left - 1, top - 1, left + width + 1, top + height + 1, 2)), palette.SLOT)


def face(width, height, look, legend, scale):
    """One state: a rounded key lit from above, its legend printed in the middle."""
    c = Canvas(width, height, palette.SLOT, scale)
    key = rounded_rect(c, 0, 0, width, height, 2)
    rows = np.clip(c.y / height, 0, 1)[..., None]
    c.paint(inside(key), np.array(look["top"]) * (1 - rows) + np.array(look["bottom"]) * rows)
    bevel(c, key, 1.0, look["edge"], palette.SHADOW, strength=0.7)
    picture = c.result()
    if legend:
        baseline = height // 2 + 4
        ink = text.text_mask(c, legend, text.BUTTON, width / 2, baseline)
        picture = picture * (1 - ink[..., None]) + np.array(look["ink"]) * ink[..., None]
    return to_bytes(picture)


def button(size, scale, legend=None):
    width, height = size
    return np.concatenate([face(width, height, UNLIT, legend, scale), face(width, height, LIT, legend, scale)],
                          axis=0)


def draw_slots(c):
    for name, (left, top) in layout.BUTTONS.items():
        width, height = layout.SYNC_BUTTON_SIZE if name == "Sync" else layout.BUTTON_SIZE
        draw_slot(c, left, top, width, height)


def on_button(scale):
    """Bitmap 1006."""
    return button(layout.BUTTON_SIZE, scale, "On")


def mono_button(scale):
    """Bitmap 1007."""
    return button(layout.BUTTON_SIZE, scale, "Mono")


def sync_button(scale):
    """Bitmap 1008: a small square key with no legend; the panel names it beside the slot."""
    return button(layout.SYNC_BUTTON_SIZE, scale)
