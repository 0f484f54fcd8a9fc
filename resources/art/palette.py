"""The panel's colours. Light falls from above, a little from the left, on every element."""

PANEL = (52, 55, 60)            # dark anodised aluminium
RAISED = (70, 74, 81)           # the speed section's plate, a shade lighter
HIGHLIGHT = (150, 156, 165)     # edges turned towards the light
SHADOW = (8, 9, 11)             # edges turned away, and cast shadows
RECESS = (24, 25, 28)           # floors of wells and tracks
SLOT = (12, 13, 15)             # the dark gap a button sits in
SCREEN = (8, 12, 19)            # the curve display's glass
GRID = (24, 36, 52)             # its graticule
READOUT_BACK = (0, 15, 67)      # read-out boxes: the colour the read-outs fill themselves with
LEGEND = (214, 218, 224)        # engraved and filled lettering
ACCENT = (150, 226, 242)        # the light cyan of a lit button
