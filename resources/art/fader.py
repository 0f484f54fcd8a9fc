"""The level sliders: their tracks and scales in the panel, and the handle (bitmap 1003 at the normal scale).

The handle is drawn keyed over its track, so its rounded corners are blended with the track plate's
colour, which stays flat under the whole travel.
"""
import numpy as np

import layout
import palette
from raster import Canvas, bevel, device_length, device_position, hairline, inner_shadow, inside, rounded_rect, to_bytes

PLATE = (33, 35, 39)
SLOT_HALF_WIDTH = 2
TICK_COLOUR = (178, 183, 190)
KEY = (255, 255, 255)


def plate_rect(name):
    """The flat plate the handle slides on: two pixels wider than the handle on each side."""
    left, top, _, bottom = layout.SLIDERS[name]
    return left - 2, top - 2, left + layout.HANDLE_SIZE[0] + 2, bottom + 2


def draw_track(c, name):
    """Sunken plate, the slot down its middle, and a scale of eighths to the right."""
    left, top, right, bottom = plate_rect(name)
    rim = rounded_rect(c, left - 1.2, top - 1.2, right + 1.2, bottom + 1.2, 4.2)
    bevel(c, rim, 1.2, palette.HIGHLIGHT, palette.SHADOW, strength=0.8, sunken=True)
    c.paint(inside(rounded_rect(c, left, top, right, bottom, 3)), PLATE)

    centre = layout.SLIDERS[name][0] + layout.HANDLE_SIZE[0] / 2
    def slot(dx, dy):
        return rounded_rect(c, centre - SLOT_HALF_WIDTH + dx, top + 5 + dy, centre + SLOT_HALF_WIDTH + dx,
                            bottom - 5 + dy, 1.5)
    c.paint(inside(slot(0, 0)), palette.SLOT)
    inner_shadow(c, slot, 0, 1.5, 1.0, 0.8, (0, 0, 0))
    bevel(c, slot(0, 0) - 0.8, 0.8, palette.HIGHLIGHT, palette.SHADOW, strength=0.35, sunken=True)

    for eighth in range(9):
        row = int(layout.handle_centre_row(name, eighth / 8))
        length = 7 if eighth % 2 == 0 else 4
        c.paint(inside(hairline(c, right + 2, row, right + 2 + length, row + 1)), TICK_COLOUR)


def check_plate_flat(background, scale):
    """Fails when anything but the plate shows beside the slot where the handle's corners pass."""
    width = device_length(layout.HANDLE_SIZE[0], scale)
    for name, (left, top, _, bottom) in layout.SLIDERS.items():
        first = device_position(left, scale)
        rows = slice(device_position(top, scale), device_position(bottom, scale))
        for column in (first, first + width - 1):
            if not np.all(background[rows, column] == PLATE):
                raise ValueError(f"the {name} slider's plate is not flat under the handle's edge")


def slider_handle(background, scale):
    """Bitmap 1003: a dark fader cap with grip grooves and a bright index line across its middle."""
    check_plate_flat(background, scale)
    width, height = layout.HANDLE_SIZE
    c = Canvas(width, height, PLATE, scale)
    body = rounded_rect(c, 0, 0, width, height, 2.2)
    rows = np.clip(c.y / height, 0, 1)[..., None]
    top_colour, bottom_colour = np.array((104, 108, 116)), np.array((34, 35, 39))
    c.paint(inside(body), top_colour * (1 - rows) + bottom_colour * rows)
    c.paint(inside(rounded_rect(c, 1.5, 1.5, width - 1.5, height / 2 - 1, 1.5)) * 0.25, (200, 205, 212))

    middle = height // 2
    for offset in (-8, -6, -4, 4, 6, 8):
        row = middle + offset
        c.paint(inside(hairline(c, 2, row, width - 2, row + 1)) * 0.75, palette.SHADOW)
        c.paint(inside(hairline(c, 2, row + 1, width - 2, row + 2)) * 0.3, palette.HIGHLIGHT)
    c.paint(inside(hairline(c, 1, middle, width - 1, middle + 1)), (236, 240, 243))
    bevel(c, body, 1.0, (190, 195, 202), palette.SHADOW, strength=0.9)

    picture = to_bytes(c.result())
    picture[np.all(picture == KEY, axis=2)] = (254, 254, 254)
    covered = Canvas(width, height, scale=scale)
    covered.paint(inside(body), (255, 255, 255))
    picture[covered.result()[..., 0] == 0] = KEY
    return picture
