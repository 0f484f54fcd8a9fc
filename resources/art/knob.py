"""The rotary knob: its well and scale in the panel, and the strip of 63 turned caps (bitmap 1020 at the
normal scale).

The knob shows value 0 with its pointer at 225 degrees (lower left), value 1 at -45 degrees (lower
right), turning clockwise through the top; frame i of the strip points at 225 - 270 * i / 62.
"""
import math

import numpy as np

import layout
import palette
from raster import (Canvas, bevel, circle, device_length, device_position, drop_shadow, inner_shadow, inside,
                    segment, soft, angle_from, to_bytes, upsample)

START_DEGREES = 225.0
SWEEP_DEGREES = -270.0

WELL_RADIUS = 16.5
CAP_RADIUS = 13.5
FACE_RADIUS = 9.5
SHADOW_OFFSET, SHADOW_BLUR = 0.8, 1.0
KEY = (255, 255, 255)


def frame_angle(frame):
    return math.radians(START_DEGREES + SWEEP_DEGREES * frame / (layout.KNOB_FRAMES - 1))


def draw_well(c, cx, cy):
    """The recess the cap turns in, with its lip and an eleven-step scale around it."""
    def hole(dx, dy):
        return circle(c, cx + dx, cy + dy, WELL_RADIUS)

    lip = circle(c, cx, cy, WELL_RADIUS + 1.3)
    bevel(c, lip, 1.3, palette.HIGHLIGHT, palette.SHADOW, strength=0.8, sunken=True)
    c.paint(inside(hole(0, 0)), palette.RECESS)
    inner_shadow(c, hole, 0, 2.0, 2.0, 0.7, palette.SHADOW)
    for step in range(11):
        a = math.radians(START_DEGREES + SWEEP_DEGREES * step / 10)
        major = step in (0, 5, 10)
        ax, ay = cx + 18.7 * math.cos(a), cy - 18.7 * math.sin(a)
        bx, by = cx + 20.7 * math.cos(a), cy - 20.7 * math.sin(a)
        c.paint(inside(segment(c, ax, ay, bx, by) - (0.7 if major else 0.55)),
                palette.LEGEND if major else (150, 155, 162))


def footprint(c, centre):
    """A circle round everything the cap centred at centre (x, y) puts down, shadow and glow included.

    Outside it the strip stays transparent; it must stay inside the well's flat floor.
    """
    return circle(c, *centre, CAP_RADIUS + SHADOW_OFFSET + SHADOW_BLUR)


def draw_cap(c, centre, angle):
    """The cap centred at centre (x, y) of a knob-sized canvas, pointer at angle (radians,
    mathematical convention)."""
    cx, cy = centre
    drop_shadow(c, lambda dx, dy: circle(c, cx + dx, cy + dy, CAP_RADIUS),
                0, SHADOW_OFFSET, SHADOW_BLUR, 0.75, palette.SHADOW)

    skirt = circle(c, cx, cy, CAP_RADIUS)
    height = np.clip((c.y - (cy - CAP_RADIUS)) / (2 * CAP_RADIUS), 0, 1)[..., None]
    c.paint(inside(skirt), np.array((84, 87, 93)) * (1 - height) + np.array((22, 23, 26)) * height)
    bevel(c, skirt, 1.0, (170, 175, 182), palette.SHADOW, strength=0.9)

    face = circle(c, cx, cy, FACE_RADIUS)
    theta = angle_from(c, cx, cy)
    sheen = 0.5 + 0.5 * np.cos(2 * (theta - math.radians(120)))
    depth = np.clip((c.y - cy) / FACE_RADIUS, -1, 1)
    brightness = (150 + 70 * sheen - 18 * depth)[..., None]
    c.paint(inside(face), brightness * np.array((1.0, 1.02, 1.06)))
    bevel(c, face, 0.9, (236, 240, 244), (60, 63, 68), strength=0.8)

    ux, uy = math.cos(angle), -math.sin(angle)
    groove = segment(c, cx + 2.5 * ux, cy + 2.5 * uy, cx + (FACE_RADIUS - 1.2) * ux,
                     cy + (FACE_RADIUS - 1.2) * uy)
    c.paint(inside(groove - 0.8), (30, 32, 36))
    tip = segment(c, cx + (FACE_RADIUS + 1.5) * ux, cy + (FACE_RADIUS + 1.5) * uy,
                  cx + (CAP_RADIUS - 1.5) * ux, cy + (CAP_RADIUS - 1.5) * uy)
    c.paint(soft(tip - 1.0, 1.0) * 0.5, palette.ACCENT)
    c.paint(inside(tip - 0.9), (214, 246, 252))


def knob_strip(background, scale):
    """Bitmap 1020: the 63 frames stacked, each the cap over the well, white where it is not.

    The cap's edge and shadow are blended with the well floor it will be drawn on, so it needs the
    finished background; every well must be drawn alike for one strip to suit all four knobs.
    A frame starts on the device pixel the knob's corner lands on, so at 1.5 the cap is drawn that
    fraction of a pixel off the frame's middle, where the well's centre falls.
    """
    size = layout.KNOB_SIZE
    frame_size = device_length(size, scale)
    left, top = layout.KNOBS["Feedback"]
    column, row = device_position(left, scale), device_position(top, scale)
    underlay = background[row:row + frame_size, column:column + frame_size]
    well_x, well_y = layout.knob_centre("Feedback")
    centre = ((well_x * scale - column) / scale, (well_y * scale - row) / scale)
    covered = Canvas(size, size, scale=scale)
    covered.paint(inside(footprint(covered, centre)), (255, 255, 255))
    transparent = covered.result()[..., 0] == 0
    frames = []
    for frame in range(layout.KNOB_FRAMES):
        c = Canvas(size, size, scale=scale)
        c.rgb = upsample(underlay.astype(float))
        draw_cap(c, centre, frame_angle(frame))
        picture = to_bytes(c.result())
        picture[np.all(picture == KEY, axis=2)] = (254, 254, 254)
        picture[transparent] = KEY
        frames.append(picture)
    check_wells_alike(background, ~transparent, scale)
    return np.concatenate(frames, axis=0)


def check_wells_alike(background, opaque, scale):
    """Fails when a knob's well differs from the first one where the cap shows."""
    size = device_length(layout.KNOB_SIZE, scale)
    reference = None
    for name, (left, top) in layout.KNOBS.items():
        column, row = device_position(left, scale), device_position(top, scale)
        patch = background[row:row + size, column:column + size][opaque]
        if reference is None:
            reference = patch
        elif not np.array_equal(patch, reference):
            raise ValueError(f"the {name} knob's well differs from the others under the cap")
