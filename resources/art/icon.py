"""The application's icon: a knob of the panel, its well, scale and cap, on a tile of the panel's
brushed metal, drawn anew at each size of the desktop's icon theme so that every size is sharp
rather than a scaled copy of another.
"""
import numpy as np

import knob
import palette
import panel
from raster import SUPERSAMPLING, Canvas, bevel, inside, rounded_rect, to_bytes, upsample

# Panel pixels: the well's scale reaches 20.7 from the centre, so a 48-pixel tile leaves it a margin.
TILE = 48
CORNER = 9
# The hicolor theme's sizes a desktop looks up for an application's icon.
SIZES = (16, 32, 48, 64, 128, 256)
# The pointer two thirds up its travel, towards the upper right, as a knob turned up is seen.
POINTER_FRAME = 2 * (knob.layout.KNOB_FRAMES - 1) // 3


def icon(size):
    """The icon at size x size device pixels, RGBA, transparent outside the tile's rounded corners."""
    c = Canvas(TILE, TILE, scale=size / TILE)
    if (c.width, c.height) != (size, size):
        raise ValueError(f"a {size}-pixel icon drew {c.width} x {c.height} pixels")
    c.rgb = upsample(panel.metal(c, palette.PANEL, 1))
    tile = rounded_rect(c, 0, 0, TILE, TILE, CORNER)
    bevel(c, tile, 1.0, palette.HIGHLIGHT, palette.SHADOW, strength=0.6)
    knob.draw_well(c, TILE / 2, TILE / 2)
    knob.draw_cap(c, (TILE / 2, TILE / 2), knob.frame_angle(POINTER_FRAME))
    s = SUPERSAMPLING
    coverage = inside(tile).reshape(size, s, size, s).mean(axis=(1, 3))
    return np.dstack((to_bytes(c.result()), to_bytes(coverage * 255)))
