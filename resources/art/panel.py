"""The panel background (bitmap 1001 at the normal scale): everything that does not move, under every control."""
import math

import numpy as np

import buttons
import fader
import knob
import layout
import palette
import text
from raster import (Canvas, bevel, brushed, circle, drop_shadow, hairline, inner_shadow, inside, rounded_rect,
                    segment, to_bytes, upsample)

SPEED_PLATE = (166, 28, 223, 210)
DISPLAY_BEZEL = (9, 26, 162, 118)
DISPLAY_GLASS = (12, 29, 159, 115)
LABEL_BASELINE = 205
SCREWS = ((7, 7), (315, 7), (7, 207), (315, 207))


def metal(c, colour, seed):
    """Brushed anodised aluminium over the whole canvas, a touch brighter towards the top where the
    light comes from, one value per device pixel."""
    rows = np.linspace(1, -1, c.height)[:, None]
    shade = 6 * rows + brushed(c.width, c.height, seed, 4.0, c.scale)
    return np.asarray(colour, dtype=float)[None, None, :] + shade[..., None]


def draw_screw(c, cx, cy):
    head = lambda dx, dy: circle(c, cx + dx, cy + dy, 3.2)
    drop_shadow(c, head, 0.4, 0.9, 1.0, 0.7, palette.SHADOW)
    brightness = 150 - 60 * np.clip((c.y - cy + (c.x - cx) * 0.5) / 4.0, -1, 1)
    c.paint(inside(head(0, 0)), np.stack([brightness] * 3, axis=-1) * np.array((1.0, 1.01, 1.04)))
    bevel(c, head(0, 0), 0.8, palette.HIGHLIGHT, palette.SHADOW, strength=0.6)
    a = math.radians(35)
    slot = segment(c, cx - 2.3 * math.cos(a), cy + 2.3 * math.sin(a), cx + 2.3 * math.cos(a),
                   cy - 2.3 * math.sin(a))
    c.paint(inside(slot - 0.5), (30, 31, 34))


def draw_display(c):
    """The dark glass the curve display draws on, with a faint graticule matched to its curves."""
    bezel = lambda dx, dy: rounded_rect(c, DISPLAY_BEZEL[0] + dx, DISPLAY_BEZEL[1] + dy,
                                        DISPLAY_BEZEL[2] + dx, DISPLAY_BEZEL[3] + dy, 5)
    drop_shadow(c, bezel, 0.5, 1.5, 1.5, 0.6, palette.SHADOW)
    c.paint(inside(bezel(0, 0)), (40, 42, 47))
    bevel(c, bezel(0, 0), 1.2, palette.HIGHLIGHT, palette.SHADOW, strength=0.7)

    glass = lambda dx, dy: rounded_rect(c, DISPLAY_GLASS[0] + dx, DISPLAY_GLASS[1] + dy,
                                        DISPLAY_GLASS[2] + dx, DISPLAY_GLASS[3] + dy, 3)
    bevel(c, glass(0, 0) - 1.0, 1.0, palette.HIGHLIGHT, palette.SHADOW, strength=0.6, sunken=True)
    c.paint(inside(glass(0, 0)), palette.SCREEN)

    left, top, right, bottom = layout.CURVE_DISPLAY
    centre_row = top + (bottom - top) // 2
    half = (bottom - top) // 2 - 1
    lines = inside(glass(0, 0) + 1)
    for k in (-2, -1, 1, 2):
        row = centre_row + k * half // 2
        c.paint(lines * inside(hairline(c, DISPLAY_GLASS[0], row, DISPLAY_GLASS[2], row + 1)), palette.GRID)
    c.paint(lines * inside(hairline(c, DISPLAY_GLASS[0], centre_row, DISPLAY_GLASS[2], centre_row + 1)),
            (34, 52, 74))
    for k in range(9):
        column = left + round(k * (right - left - 1) / 8)
        c.paint(lines * inside(hairline(c, column, DISPLAY_GLASS[1], column + 1, DISPLAY_GLASS[3])) * 0.8,
                palette.GRID)
    inner_shadow(c, glass, 0, 2.5, 2.5, 0.8, (0, 0, 0))
    gloss = inside(glass(0, 0)) * np.clip(1 - (c.y - DISPLAY_GLASS[1]) / 30, 0, 1)
    c.paint(gloss * 0.05, (190, 215, 255))


def draw_readout(c, name):
    left, top, right, bottom = layout.readout_box(name)
    rim = rounded_rect(c, left - 1, top - 1, right + 1, bottom + 1, 1.5)
    bevel(c, rim, 1.0, palette.HIGHLIGHT, palette.SHADOW, strength=0.8, sunken=True)
    c.paint(inside(rounded_rect(c, left, top, right, bottom)), palette.READOUT_BACK)


def draw_speed_plate(c):
    plate = lambda dx, dy: rounded_rect(c, SPEED_PLATE[0] + dx, SPEED_PLATE[1] + dy,
                                        SPEED_PLATE[2] + dx, SPEED_PLATE[3] + dy, 4)
    drop_shadow(c, plate, 1.0, 2.0, 2.5, 0.7, palette.SHADOW)
    c.paint(inside(plate(0, 0)), upsample(metal(c, palette.RAISED, 11)))
    bevel(c, plate(0, 0), 1.2, palette.HIGHLIGHT, palette.SHADOW, strength=0.8)
    for row in (78, 122):
        groove(c, SPEED_PLATE[0] + 6, row, SPEED_PLATE[2] - 6)


def engrave(c, mask):
    """Paint-filled engraving: a dark cut edge above the light lettering."""
    shadow = np.roll(mask, -c.pixels(1), axis=0)
    c.paint_pixels(shadow * 0.6, palette.SHADOW)
    c.paint_pixels(mask, palette.LEGEND)


def draw_labels(c):
    for name in layout.KNOBS:
        cx, _ = layout.knob_centre(name)
        engrave(c, text.text_mask(c, name, text.LABEL, cx, LABEL_BASELINE))
    for name, (left, _, _, _) in layout.SLIDERS.items():
        cx = left + layout.HANDLE_SIZE[0] / 2
        engrave(c, text.text_mask(c, name, text.LABEL, cx, LABEL_BASELINE))
    sync_left, sync_top = layout.BUTTONS["Sync"]
    engrave(c, text.text_mask(c, "Sync", text.LABEL, sync_left + layout.SYNC_BUTTON_SIZE[0] / 2, sync_top - 4))


def groove(c, left, top, right, strength=1.0):
    """A one-pixel engraved line: its cut edge dark, the lit lip under it bright."""
    c.paint(inside(hairline(c, left, top, right, top + 1)) * 0.6 * strength, palette.SHADOW)
    c.paint(inside(hairline(c, left, top + 1, right, top + 2)) * 0.35 * strength, palette.HIGHLIGHT)


def draw_name(c):
    left, top, right, bottom = layout.PRODUCT_NAME
    groove(c, 14, (top + bottom) // 2, left - 6)
    badge = rounded_rect(c, left, top, right, bottom, 3)
    bevel(c, badge, 1.0, palette.HIGHLIGHT, palette.SHADOW, strength=0.5, sunken=True)
    engrave(c, text.text_mask(c, "Dravenhol", text.NAME, (left + right) / 2, bottom - 5))


def background(scale):
    width, height = layout.PANEL
    c = Canvas(width, height, scale=scale)
    c.rgb = upsample(metal(c, palette.PANEL, 1))
    bevel(c, rounded_rect(c, 0, 0, width, height), 1.0, palette.HIGHLIGHT, palette.SHADOW, strength=0.6)
    for x, y in SCREWS:
        draw_screw(c, x, y)
    draw_display(c)
    draw_speed_plate(c)
    for name in layout.READOUTS:
        draw_readout(c, name)
    for name in layout.KNOBS:
        knob.draw_well(c, *layout.knob_centre(name))
    for name in layout.SLIDERS:
        fader.draw_track(c, name)
    buttons.draw_slots(c)
    draw_labels(c)
    draw_name(c)
    return to_bytes(c.result())
