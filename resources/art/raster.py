"""Drawing primitives for the panel art: shapes as distance fields on a supersampled grid.

Every shape is described by its signed distance in panel pixels (negative inside), so its edge
coverage comes out the same wherever it is placed and antialiasing never needs a second pass.
A canvas is drawn for one display scale: its device pixels are panel pixels times the scale, while
every shape, line width and blur stays in panel pixels, so each scale is drawn from the same
description rather than enlarged. Device pixel (x, y) covers the continuous square from (x, y) to
(x + 1, y + 1) divided by the scale.
"""
import math

import numpy as np

SUPERSAMPLING = 4


def device_length(length, scale):
    """Device pixels a picture of length panel pixels needs at a scale: a part pixel is a whole one."""
    return math.ceil(length * scale)


def device_position(position, scale):
    """The device pixel a panel position lands on, rounding halves up as the editor's frame does."""
    return math.floor(position * scale + 0.5)


class Canvas:
    """An RGB picture of width x height panel pixels at a display scale, drawn at SUPERSAMPLING
    times its device size and averaged down when done. width and height are its device size."""

    def __init__(self, width, height, colour=(0, 0, 0), scale=1):
        self.scale = scale
        self.width, self.height = device_length(width, scale), device_length(height, scale)
        s = SUPERSAMPLING
        centres_x = (np.arange(self.width * s) + 0.5) / s / scale
        centres_y = (np.arange(self.height * s) + 0.5) / s / scale
        self.x, self.y = np.meshgrid(centres_x, centres_y)
        self.rgb = np.empty((self.height * s, self.width * s, 3))
        self.rgb[:] = colour

    def pixels(self, length):
        """A length of panel pixels as a whole number of device pixels, at least one."""
        return max(1, device_position(length, self.scale))

    def snap(self, position):
        """A panel position moved onto the nearest device pixel edge, to keep thin lines sharp."""
        return device_position(position, self.scale) / self.scale

    def paint(self, alpha, colour):
        """Lays colour (one RGB triple or a picture of them) over the canvas with the given opacity."""
        a = np.clip(alpha, 0.0, 1.0)[..., None]
        self.rgb = self.rgb * (1.0 - a) + np.asarray(colour, dtype=float) * a

    def paint_pixels(self, alpha, colour):
        """As paint, with opacity and colour given per device pixel (text, textures)."""
        self.paint(upsample(alpha), upsample(colour) if np.ndim(colour) == 3 else colour)

    def result(self):
        """The picture at device resolution, as floats from 0 to 255."""
        s = SUPERSAMPLING
        return self.rgb.reshape(self.height, s, self.width, s, 3).mean(axis=(1, 3))


def upsample(picture):
    return np.repeat(np.repeat(picture, SUPERSAMPLING, axis=0), SUPERSAMPLING, axis=1)


def to_bytes(picture):
    return np.clip(np.rint(picture), 0, 255).astype(np.uint8)


# Signed distances, in panel pixels.

def circle(c, cx, cy, r):
    return np.hypot(c.x - cx, c.y - cy) - r


def rounded_rect(c, left, top, right, bottom, r=0.0):
    half_w, half_h = (right - left) / 2 - r, (bottom - top) / 2 - r
    qx = np.abs(c.x - (left + right) / 2) - half_w
    qy = np.abs(c.y - (top + bottom) / 2) - half_h
    outside = np.hypot(np.maximum(qx, 0), np.maximum(qy, 0))
    return outside + np.minimum(np.maximum(qx, qy), 0) - r


def hairline(c, left, top, right, bottom):
    """A thin straight line as a rectangle whose edges sit on device pixel edges: at 1.5 a line one
    panel pixel wide covers one or two whole device rows, never a half-covered one."""
    return rounded_rect(c, c.snap(left), c.snap(top), c.snap(right), c.snap(bottom))


def segment(c, ax, ay, bx, by):
    """Distance to the segment itself: with a width subtracted it becomes a line with round caps."""
    dx, dy = bx - ax, by - ay
    t = np.clip(((c.x - ax) * dx + (c.y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0)
    return np.hypot(c.x - (ax + t * dx), c.y - (ay + t * dy))


def angle_from(c, cx, cy):
    """Angle of each sample seen from (cx, cy), mathematical convention: 0 right, pi/2 up."""
    return np.arctan2(cy - c.y, c.x - cx)


# Coverage from distance.

def inside(distance):
    """Hard coverage: the supersampling turns it into a one-pixel antialiased edge."""
    return (distance <= 0).astype(float)


def soft(distance, blur):
    """Coverage fading out over blur pixels on both sides of the edge: shadows and glows."""
    t = np.clip(0.5 - distance / (2 * blur), 0.0, 1.0)
    return t * t * (3 - 2 * t)


def band(distance, inner, outer):
    """Coverage of the ring between two distances (inner < outer) from a shape's edge."""
    return inside(inner - distance) * inside(distance - outer)


def edge_light(c, distance, light=(-0.6, -0.8)):
    """How much each point of a shape's edge faces the light (-1 away, 1 towards).

    The outward normal comes from the distance field's gradient; the default light falls from
    above, a little from the left, as on every element of the panel.
    """
    gy, gx = np.gradient(distance)
    length = np.hypot(gx, gy) + 1e-9
    return (gx * light[0] + gy * light[1]) / length


# Deterministic textures per device pixel: a fixed integer hash, independent of library versions.

def hash_noise(width, height, seed):
    """White noise from -1 to 1, the same on every machine for the same seed."""
    y, x = np.mgrid[0:height, 0:width].astype(np.uint64)
    h = (x * np.uint64(374761393) + y * np.uint64(668265263) + np.uint64(seed) * np.uint64(2246822519))
    h &= np.uint64(0xFFFFFFFF)
    h = ((h ^ (h >> np.uint64(13))) * np.uint64(1274126177)) & np.uint64(0xFFFFFFFF)
    h ^= h >> np.uint64(16)
    return h.astype(float) / 0xFFFFFFFF * 2.0 - 1.0


def smear_horizontally(noise, length):
    """Averages each row over a window of length pixels (an odd number, centred on each pixel): the
    streaks of brushed metal."""
    pad = length // 2
    padded = np.pad(noise, ((0, 0), (pad, pad)), mode="wrap")
    sums = np.cumsum(np.pad(padded, ((0, 0), (1, 0))), axis=1)
    return (sums[:, length:] - sums[:, :-length]) / length


def brushed(width, height, seed, strength, scale):
    """Brightness offsets of horizontally brushed metal: long streaks with a little grain.

    The streaks are as long in panel pixels at every scale; the grain is as fine as the screen.
    """
    streaks = smear_horizontally(hash_noise(width, height, seed), 2 * device_position(30, scale) + 1)
    streaks /= np.abs(streaks).max()
    grain = hash_noise(width, height, seed + 1)
    return strength * (0.8 * streaks + 0.2 * grain)


def bevel(c, distance, width, highlight, shadow, strength=1.0, sunken=False):
    """Lights the rim of a shape (the band width pixels inside its edge) as a chamfer would.

    A raised chamfer is bright where it faces the light and dark on the far side; a sunken one
    the other way round.
    """
    rim = band(distance, -width, 0.0)
    light = edge_light(c, distance) * (-1 if sunken else 1)
    c.paint(rim * np.maximum(light, 0) * strength, highlight)
    c.paint(rim * np.maximum(-light, 0) * strength, shadow)


def drop_shadow(c, shape, dx, dy, blur, strength, colour):
    """A blurred copy of shape (a function of the canvas and an offset) laid under what follows."""
    c.paint(soft(shape(dx, dy), blur) * strength, colour)


def inner_shadow(c, shape, dx, dy, blur, strength, colour):
    """Darkens the inside of a sunken shape along the edges the light cannot reach."""
    c.paint(inside(shape(0, 0)) * (1 - soft(shape(dx, dy), blur)) * strength, colour)
