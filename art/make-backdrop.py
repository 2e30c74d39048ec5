#!/usr/bin/python3
"""Draws the wizard's backdrop: a faint isometric scene of server racks, client
devices and network links on a tiled floor, fading into the page's base colour
#f0f1f2 at the edges.

usage: art/make-backdrop.py [OUTPUT]   (default: ui/assets/bg.png in this repository)

The output is deterministic: the same Pillow build writes the same bytes.
"""
import math
import pathlib
import sys

from PIL import Image, ImageDraw, ImageFilter

WIDTH, HEIGHT = 940, 720
EDGE_BAND = 64  # mask level below which the picture turns translucent
SCALE = 3  # drawn larger, then reduced, for smooth edges
BASE = (240, 241, 242)

# Pixel isometric: a floor tile is a 2:1 diamond, so floor lines drawn at the
# final size fall on a clean two-across, one-down staircase.
HALF_W = 30  # half the width of a floor tile, in pixels at final size
HALF_H = HALF_W // 2
TILE = 34  # height of one unit standing up
CENTRE = (WIDTH // 2, 330)

# Blue-grey faces of a block, lit from the upper left. Even the darkest face
# stays light enough that muted text on the panel above keeps 4.5:1.
TOP = (251, 252, 254)
LEFT = (234, 239, 245)
RIGHT = (226, 233, 241)
EDGE = (196, 208, 222)
LINE = (220, 228, 237)
LIGHT = (184, 203, 225)
FLOOR = (237, 242, 247)


def iso(x, y, z=0.0, scale=SCALE):
    """Floor coordinates (tiles) to canvas pixels, at drawing scale unless told."""
    sx = CENTRE[0] + (x - y) * HALF_W
    sy = CENTRE[1] + (x + y) * HALF_H - z * TILE
    return (sx * scale, sy * scale)


def polygon(draw, points, fill, outline=EDGE):
    draw.polygon([iso(*p) for p in points], fill=fill + (255,))
    draw.line([iso(*p) for p in points + [points[0]]], fill=outline + (255,),
              width=SCALE, joint="curve")


def block(draw, x, y, w, d, h, z=0.0):
    """A box standing on the floor at (x, y), w along x, d along y, h high."""
    polygon(draw, [(x, y + d, z), (x + w, y + d, z), (x + w, y + d, z + h), (x, y + d, z + h)], LEFT)
    polygon(draw, [(x + w, y, z), (x + w, y + d, z), (x + w, y + d, z + h), (x + w, y, z + h)], RIGHT)
    polygon(draw, [(x, y, z + h), (x + w, y, z + h), (x + w, y + d, z + h), (x, y + d, z + h)], TOP)


def server(draw, x, y, units):
    """A rack of stacked units with slot lines and status lights on its front."""
    w, d, unit = 1.6, 1.6, 0.55
    block(draw, x, y, w, d, units * unit)
    for i in range(units):
        z0 = i * unit
        for k, inset in enumerate((0.18, 0.3)):
            a = iso(x + 0.25, y + d, z0 + inset + 0.02 * k)
            b = iso(x + w - 0.55, y + d, z0 + inset + 0.02 * k)
            draw.line([a, b], fill=LINE + (255,), width=SCALE)
        lx, ly = iso(x + w - 0.3, y + d, z0 + 0.27)
        r = 0.07 * TILE * SCALE
        draw.ellipse([lx - r, ly - r * 0.7, lx + r, ly + r * 0.7], fill=LIGHT + (255,))


def laptop(draw, x, y):
    block(draw, x, y, 1.5, 1.1, 0.08)
    polygon(draw, [(x, y, 0.08), (x + 1.5, y, 0.08), (x + 1.5, y, 1.0), (x, y, 1.0)], RIGHT)
    polygon(draw, [(x + 0.1, y, 0.18), (x + 1.4, y, 0.18), (x + 1.4, y, 0.9), (x + 0.1, y, 0.9)],
            TOP, outline=LINE)


def phone(draw, x, y):
    block(draw, x, y, 0.55, 1.0, 0.09)
    polygon(draw, [(x + 0.07, y + 0.1, 0.09), (x + 0.48, y + 0.1, 0.09),
                   (x + 0.48, y + 0.9, 0.09), (x + 0.07, y + 0.9, 0.09)], LEFT, outline=LINE)


def floor_grid(draw, span):
    """Drawn at the final size: crisp one-pixel lines need no smoothing."""
    for i in range(-span, span + 1):
        draw.line([iso(i, -span, scale=1), iso(i, span, scale=1)], fill=LINE + (255,))
        draw.line([iso(-span, i, scale=1), iso(span, i, scale=1)], fill=LINE + (255,))


def link(draw, points):
    """A dashed cable along floor axes, with a node at each bend."""
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 4)
        for s in range(0, steps, 2):
            a = (x0 + (x1 - x0) * s / steps, y0 + (y1 - y0) * s / steps)
            b = (x0 + (x1 - x0) * (s + 1) / steps, y0 + (y1 - y0) * (s + 1) / steps)
            draw.line([iso(*a, 0.02), iso(*b, 0.02)], fill=LIGHT + (255,), width=2 * SCALE)
    for x, y in points:
        px, py = iso(x, y, 0.02)
        r = 0.12 * TILE * SCALE
        draw.ellipse([px - r, py - r * 0.58, px + r, py + r * 0.58], fill=LIGHT + (255,))


def tile(draw, x, y, w, d):
    polygon(draw, [(x, y), (x + w, y), (x + w, y + d), (x, y + d)], FLOOR, outline=LINE)


def shield(draw, x, y):
    """A gateway block carrying a shield on its top face."""
    block(draw, x, y, 1.8, 1.8, 0.9)
    cx, cy = x + 0.9, y + 0.9
    outline = [(cx - 0.45, cy - 0.45), (cx + 0.45, cy - 0.45), (cx + 0.45, cy + 0.1),
               (cx, cy + 0.55), (cx - 0.45, cy + 0.1)]
    polygon(draw, [(px, py, 0.9) for px, py in outline], LEFT, outline=LIGHT)


def layer(paint):
    canvas = Image.new("RGBA", (WIDTH * SCALE, HEIGHT * SCALE), (0, 0, 0, 0))
    paint(ImageDraw.Draw(canvas))
    return canvas.resize((WIDTH, HEIGHT), Image.LANCZOS)


def pieces(draw):
    for x, y, w, d in [(-9.5, -0.5, 3.6, 5.8), (-0.8, -10, 5.4, 3.6), (7, -1, 3, 3),
                       (-0.6, 7.4, 3.4, 3.2), (-8, -8, 3.8, 3.8)]:
        tile(draw, x, y, w, d)

    # Racks and the gateway feed the hub in the middle; the hub feeds the devices.
    link(draw, [(-6.9, 1.0), (-1.2, 1.0)])
    link(draw, [(0.8, -7.4), (0.8, -1.2)])
    link(draw, [(-6.2, -6.2), (-6.2, -0.4), (-1.2, -0.4)])
    link(draw, [(1.2, 0.2), (7.6, 0.2)])
    link(draw, [(0.0, 1.2), (0.0, 7.8), (1.25, 7.8), (1.25, 8.4)])

    # Farther pieces (smaller x + y) first, so nearer ones overlap them.
    shield(draw, -8.0, -8.0)
    server(draw, 2.4, -9.4, 3)
    server(draw, 0.0, -9.0, 4)
    server(draw, -8.5, 0.4, 3)
    server(draw, -8.5, 2.6, 2)
    block(draw, -1.2, -1.2, 2.4, 2.4, 0.35)
    block(draw, -0.6, -0.6, 1.2, 1.2, 0.5, z=0.35)
    phone(draw, 7.7, -0.3)
    phone(draw, 8.7, 0.4)
    laptop(draw, 0.5, 8.5)


def fade_mask():
    """Opaque in the middle, falling away smoothly towards every edge."""
    mask = Image.new("L", (WIDTH, HEIGHT))
    pixels = mask.load()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            dx = (x - WIDTH / 2) / (WIDTH / 2)
            dy = (y - HEIGHT / 2) / (HEIGHT / 2)
            d = min(1.0, math.hypot(dx * 0.92, dy * 0.95))
            t = max(0.0, (d - 0.45) / 0.55)
            pixels[x, y] = round(255 * (1 - t * t * (3 - 2 * t)))
    return mask


def edge_alpha(v):
    """Opaque over most of the picture; only the outermost band turns
    translucent, where the colour already equals the base."""
    return 255 if v >= EDGE_BAND else 160 + v * 95 // EDGE_BAND


def main():
    default = pathlib.Path(__file__).resolve().parent.parent / "ui" / "assets" / "bg.png"
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else default
    paper = Image.new("RGBA", (WIDTH, HEIGHT), (253, 253, 254, 255))
    floor_grid(ImageDraw.Draw(paper), 18)
    art = layer(pieces)
    # A soft shadow under the pieces gives them some depth.
    shadow = Image.new("RGBA", (WIDTH, HEIGHT), (150, 170, 195, 0))
    shadow.putalpha(art.getchannel("A").filter(ImageFilter.GaussianBlur(6)).point(lambda v: v * 0.18))
    paper.alpha_composite(shadow, (0, 6))
    paper.alpha_composite(art)

    # Towards the edges the picture gives way to the base colour, then to
    # transparency, so it meets the page colour whatever the window size.
    edge = Image.new("RGBA", (WIDTH, HEIGHT), BASE + (255,))
    mask = fade_mask()
    picture = Image.composite(paper, edge, mask)
    picture.putalpha(mask.point(edge_alpha))

    out.parent.mkdir(parents=True, exist_ok=True)
    picture.save(out, format="PNG", optimize=False, compress_level=9)


if __name__ == "__main__":
    main()
