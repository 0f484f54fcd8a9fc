"""Where the editor puts its controls, in panel pixels: the art is drawn to land under them.

The positions come from editor/PanelLayout.def, the file the editor itself compiles in, so moving a
control there moves its art too. Rectangles are (left, top, right, bottom) with right and bottom
exclusive, as the editor gives them. A read-out paints its outline on its right and bottom edges
too, so its box is one pixel larger.
"""
import os
import re

_ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
_DEFINITIONS = os.path.join(_ROOT, "editor", "PanelLayout.def")
_DISPLAY_SCALES = os.path.join(_ROOT, "platform", "DisplayScale.h")


def _entries(macro):
    """The arguments of every use of MACRO(...) in the layout file, as lists of strings."""
    with open(_DEFINITIONS, encoding="utf-8") as source:
        text = "\n".join(line for line in source if not line.lstrip().startswith("//"))
    return [[part.strip() for part in match.split(",")] for match in re.findall(macro + r"\(([^)]*)\)", text)]


def _items(kind):
    """name -> rectangle of every panel item of a kind."""
    return {entry[1]: tuple(int(v) for v in entry[2:6]) for entry in _entries("PANEL_ITEM") if entry[0] == kind}


PANEL = tuple(int(v) for v in _entries("PANEL_SIZE")[0])
KNOB_FRAMES = int(_entries("PANEL_KNOB_FRAMES")[0][0])
# Bitmap name -> resource id.
BITMAPS = {name: int(resource_id) for name, resource_id in _entries("PANEL_BITMAP")}

CURVE_DISPLAY = _items("CurveDisplay")["Curves"]

_KNOB_RECTS = _items("Knob")
KNOB_SIZE = next(iter(_KNOB_RECTS.values()))[2] - next(iter(_KNOB_RECTS.values()))[0]
# Knob name (the label under its well) -> top-left corner of its rectangle.
KNOBS = {name: (left, top) for name, (left, top, _, _) in _KNOB_RECTS.items()}

READOUTS = _items("Readout")

HANDLE_SIZE = (14, 27)
# Slider name -> its rectangle; the handle's left edge is the rectangle's, its top runs from the
# rectangle's top (value 1) down to the rectangle's bottom less the handle height (value 0).
SLIDERS = _items("Slider")

_BUTTON_RECTS = _items("Button")
BUTTON_SIZE = (_BUTTON_RECTS["On"][2] - _BUTTON_RECTS["On"][0], _BUTTON_RECTS["On"][3] - _BUTTON_RECTS["On"][1])
SYNC_BUTTON_SIZE = (_BUTTON_RECTS["Sync"][2] - _BUTTON_RECTS["Sync"][0],
                    _BUTTON_RECTS["Sync"][3] - _BUTTON_RECTS["Sync"][1])
# Button -> top-left corner of its rectangle (one state of its bitmap).
BUTTONS = {name: (left, top) for name, (left, top, _, _) in _BUTTON_RECTS.items()}

PRODUCT_NAME = _items("About")["ProductName"]
ABOUT_CAPTION_BAND = (0, 160, 322, 175)


def _display_scales():
    """The factors of platform::DisplayScale in its order (a scale with no case of its own in
    scaleFactor is the normal 1), and how far apart one scale's resource ids are from the next's."""
    with open(_DISPLAY_SCALES, encoding="utf-8") as source:
        header = source.read()
    names = [name.strip() for name in re.search(r"enum class DisplayScale[^{]*\{([^}]*)\}", header).group(1).split(",")]
    factors = {name: float(value) for name, value in re.findall(r"case DisplayScale::(\w+): return ([\d.]+);", header)}
    stride = int(re.search(r"resourceIdStridePerScale = (\d+);", header).group(1))
    return tuple(factors.get(name, 1.0) for name in names), stride


# The display scales the art is drawn at, the normal one first.
SCALES, _RESOURCE_ID_STRIDE = _display_scales()


def resource_id_at(normal_id, scale_index):
    """The id of a bitmap's copy for the scale SCALES[scale_index], as platform::resourceIdAt gives it."""
    return normal_id + _RESOURCE_ID_STRIDE * scale_index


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
