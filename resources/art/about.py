"""The about picture (bitmap 1010 at the normal scale): the panel dimmed behind the product name and credits.

The editor writes its version line in white across the band from row 160 to 175, so that band
stays dark and empty.
"""
import numpy as np

import layout
import palette
import text
from raster import Canvas, bevel, device_position, drop_shadow, inside, rounded_rect, to_bytes, upsample

CARD = (34, 22, 288, 192)
CREDITS = ("Stereo sweep filter with a feedback comb",
           "and a free or tempo-locked LFO",
           "Designed and built by the Dravenhol developers")


def about_picture(background, scale):
    width, height = layout.PANEL
    c = Canvas(width, height, scale=scale)
    c.rgb = upsample(background.astype(float) * 0.3 + np.array((4, 6, 10)) * 0.7)
    card = lambda dx, dy: rounded_rect(c, CARD[0] + dx, CARD[1] + dy, CARD[2] + dx, CARD[3] + dy, 6)
    drop_shadow(c, card, 0, 3, 4, 0.8, (0, 0, 0))
    rows = np.clip((c.y - CARD[1]) / (CARD[3] - CARD[1]), 0, 1)[..., None]
    c.paint(inside(card(0, 0)) * 0.92, np.array((30, 36, 46)) * (1 - rows) + np.array((12, 15, 22)) * rows)
    bevel(c, card(0, 0), 1.0, (90, 110, 130), (0, 0, 0), strength=0.8)
    picture = c.result()

    centre = width / 2
    title = text.text_mask(c, "Dravenhol", text.TITLE, centre, 66)
    glow = np.roll(title, c.pixels(1), axis=0)
    picture = blend(picture, glow * 0.5, palette.SHADOW)
    picture = blend(picture, title, palette.LEGEND)
    rule_top = 80
    rule_left = int(centre) - 60
    picture[device_position(rule_top, scale):device_position(rule_top + 1, scale),
            device_position(rule_left, scale):device_position(rule_left + 120, scale)] = palette.ACCENT
    for line, words in enumerate(CREDITS):
        mask = text.text_mask(c, words, text.BODY, centre, 104 + 15 * line)
        picture = blend(picture, mask, (176, 186, 198))
    hint = text.text_mask(c, "Click anywhere to close", text.BODY, centre, 186)
    picture = blend(picture, hint * 0.8, (120, 132, 146))
    return to_bytes(picture)


def blend(picture, mask, colour):
    return picture * (1 - mask[..., None]) + np.asarray(colour, dtype=float) * mask[..., None]
