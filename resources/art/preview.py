"""Composes the bitmaps the way the editor shows them, to look at the art without building."""
import math

import numpy as np
from PIL import Image, ImageDraw, ImageFont

import layout
import palette

KEY = (255, 255, 255)
READOUT_FONT = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"
SETTINGS = {"Feedback": 0.5, "Sharpness": 0.35, "Tone": 0.3, "Speed": 0.3, "Output": 0.8, "Mix": 0.6}
READOUT_TEXTS = {"Feedback": "50%", "Sharpness": "35%", "Tone": "30%", "Speed": "3.0Hz", "Output": "80%",
                 "Mix": "60%"}
LIT = {"On": True, "Mono": False, "Sync": False}


def keyed(panel, picture, left, top):
    h, w, _ = picture.shape
    area = panel[top:top + h, left:left + w]
    show = ~np.all(picture == KEY, axis=2)
    area[show] = picture[show]


def strip_frame(value):
    span = (layout.KNOB_FRAMES - 1) * layout.KNOB_SIZE
    return int(value * span) // layout.KNOB_SIZE


def curves(sharpness, tone, feedback):
    """The two curves the editor shows for these settings, as pixel rows of the display."""
    n = int(sharpness * 68.5)
    a = [-1.0] * 138
    step = 2 * math.pi / (138 - 2 * n)
    for k, i in enumerate(range(n, 138 - n)):
        a[i] = math.cos(k * step - math.pi)
    table = [math.cos(2 * math.pi * i / 138) for i in range(138)]
    b, g, stride = [], 0.0, max(tone * 18.0, 1.0)
    for i in range(138):
        b.append(max(abs(table[int(g)]) * (a[i] + 1.0) - 1.0, -1.0))
        g += stride
        while g >= 138.0:
            g -= 138.0
    colour = (int(feedback * 71 + 50), int(feedback * 157 + 50), int(feedback * 100 + 140))
    return a, b, colour


def draw_curves(panel):
    left, top, right, bottom = layout.CURVE_DISPLAY
    half = (bottom - top) // 2 - 1
    centre = (bottom - top) // 2
    a, b, colour = curves(SETTINGS["Sharpness"], SETTINGS["Tone"], SETTINGS["Feedback"])
    image = Image.fromarray(panel)
    draw = ImageDraw.Draw(image)
    for values, ink in ((b, colour), (a, (255, 255, 255))):
        points = [(left + s, top + int(-half * v + 0.5) + centre) for s, v in enumerate(values)]
        draw.line(points, fill=ink)
    panel[:] = np.asarray(image)


def draw_readouts(panel):
    image = Image.fromarray(panel)
    draw = ImageDraw.Draw(image)
    draw.fontmode = "1"
    font = ImageFont.truetype(READOUT_FONT, 9)
    for name, words in READOUT_TEXTS.items():
        left, top, right, bottom = layout.readout_box(name)
        draw.rectangle((left, top, right - 1, bottom - 1), fill=palette.READOUT_BACK)
        draw.text(((left + right) // 2, (top + bottom) // 2), words, font=font, fill=(255, 255, 255), anchor="mm")
    panel[:] = np.asarray(image)


def panel_preview(bitmaps):
    panel = bitmaps[1001].copy()
    draw_curves(panel)
    for name, (left, top) in layout.KNOBS.items():
        frame = strip_frame(SETTINGS[name])
        size = layout.KNOB_SIZE
        keyed(panel, bitmaps[1020][frame * size:(frame + 1) * size], left, top)
    for name, (left, _, _, _) in layout.SLIDERS.items():
        highest, lowest = layout.handle_travel(name)
        keyed(panel, bitmaps[1003], left, highest + int((lowest - highest) * (1 - SETTINGS[name])))
    for name, (left, top), bitmap in zip(("On", "Mono", "Sync"), layout.BUTTONS.values(), (1006, 1007, 1008)):
        states = bitmaps[bitmap]
        half = states.shape[0] // 2
        state = states[half:] if LIT[name] else states[:half]
        panel[top:top + half, left:left + states.shape[1]] = state
    draw_readouts(panel)
    return panel


def about_preview(bitmaps):
    image = Image.fromarray(bitmaps[1010].copy())
    draw = ImageDraw.Draw(image)
    draw.fontmode = "1"
    font = ImageFont.truetype(READOUT_FONT, 11)
    left, top, right, bottom = layout.ABOUT_CAPTION_BAND
    draw.text(((left + right) // 2, (top + bottom) // 2), "Version 1.0", font=font, fill=(255, 255, 255),
              anchor="mm")
    return np.asarray(image)


def write_previews(bitmaps, folder):
    """Writes the panel and the about screen at 1:1, and both three times enlarged to inspect pixels."""
    for name, picture in (("panel", panel_preview(bitmaps)), ("about", about_preview(bitmaps))):
        image = Image.fromarray(picture)
        image.save(f"{folder}/{name}.png")
        image.resize((image.width * 3, image.height * 3), Image.NEAREST).save(f"{folder}/{name}-x3.png")
