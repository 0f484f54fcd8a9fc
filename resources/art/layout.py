"""Where the editor puts its controls, in panel pixels: the art is drawn to land under them.

Rectangles are (left, top, right, bottom) with right and bottom exclusive, as the editor gives them.
A read-out paints its outline on its right and bottom edges too, so its box is one pixel larger.
"""

PANEL = (322, 214)

CURVE_DISPLAY = (16, 33, 155, 111)

KNOB_SIZE = 32
KNOB_FRAMES = 63
# Knob name (the label under its well) -> top-left corner of its 32 x 32 rectangle.
KNOBS = {"Feedback": (19, 160), "Sharpness": (69, 160), "Tone": (119, 160), "Speed": (179, 160)}

READOUTS = {
    "Feedback": (15, 141, 52, 152),
    "Sharpness": (65, 141, 102, 152),
    "Tone": (115, 141, 152, 152),
    "Speed": (173, 141, 200, 152),
    "Output": (231, 31, 264, 42),
    "Mix": (271, 31, 304, 42),
}

HANDLE_SIZE = (14, 27)
# Slider name -> its rectangle; the handle's left edge is the rectangle's, its top runs from the
# rectangle's top (value 1) down to the rectangle's bottom less the handle height (value 0).
SLIDERS = {"Output": (240, 45, 254, 192), "Mix": (280, 45, 306, 192)}

BUTTON_SIZE = (31, 13)
SYNC_BUTTON_SIZE = (11, 11)
# Button -> top-left corner of its rectangle (one state of its bitmap).
BUTTONS = {"On": (179, 51), "Mono": (179, 91), "Sync": (204, 142)}

PRODUCT_NAME = (228, 7, 303, 27)
ABOUT_CAPTION_BAND = (0, 160, 322, 175)


def readout_box(name):
    """The pixels a read-out paints: its rectangle including the right and bottom edge."""
    left, top, right, bottom = READOUTS[name]
    return left, top, right + 1, bottom + 1


def knob_centre(name):
    left, top = KNOBS[name]
    return left + KNOB_SIZE / 2, top + KNOB_SIZE / 2


def handle_travel(name):
    """Top rows of the handle at value 1 and at value 0."""
    _, top, _, bottom = SLIDERS[name]
    return top, bottom - HANDLE_SIZE[1]


def handle_centre_row(name, value):
    """Continuous y of the handle's middle at the value, as the slider places it."""
    highest, lowest = handle_travel(name)
    return highest + int((lowest - highest) * (1.0 - value)) + HANDLE_SIZE[1] / 2
