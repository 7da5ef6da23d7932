#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the program's icon and writes it twice from one list of shapes (run from this folder):
fiveinone.xpm, the 48 x 48 pixel drawing the window shows and the icon theme's bitmap sizes
are made from, and fiveinone.svg, the same shapes on the same 48-unit grid for the icon theme's
scalable size.

A window with a blue title bar holding five coloured tiles, laid out like the five on a die:
one tile for each tool.
"""

SIZE = 48

# Characters of the XPM palette; ' ' is transparent.
COLOURS = {
    " ": "None",
    "#": "#1B2F55",  # window outline
    "t": "#2F6FD0",  # title bar
    "T": "#6FA3EE",  # title bar highlight
    "w": "#FFFFFF",  # title text stroke
    ".": "#EEF1F5",  # client area
}

# Tile: (fill, border, highlight) per tool.
TILES = [
    ("r", "#D9443A", "R", "#8E211A", "a", "#F29A92"),
    ("g", "#3FA34D", "G", "#1F6428", "b", "#9BDBA4"),
    ("y", "#F2B824", "Y", "#A07408", "c", "#FBE199"),
    ("m", "#A04FC6", "M", "#642B80", "d", "#D7A9EC"),
    ("s", "#2A9FB8", "S", "#15667A", "e", "#95D9E8"),
]
for fill, fill_colour, border, border_colour, light, light_colour in TILES:
    COLOURS[fill] = fill_colour
    COLOURS[border] = border_colour
    COLOURS[light] = light_colour

# The shapes, painted in order. Bounds are pixels, both ends included.
#   ("rounded", name, left, top, right, bottom, radius, colour)
#   ("box", left, top, right, bottom, colour, inside): inside names a rounded shape that the
#   box is cut to, or is None
SHAPES = [
    # The window: outline, client area, title bar with a highlight and a short "caption" stroke.
    ("rounded", "outline", 1, 1, 46, 46, 5, "#"),
    ("rounded", "client", 3, 3, 44, 44, 3, "."),
    ("box", 3, 3, 44, 4, "T", "client"),
    ("box", 3, 5, 44, 9, "t", "client"),
    ("box", 3, 10, 44, 10, "#", None),
    ("box", 7, 6, 23, 7, "w", None),
]
# Five tiles, 11 x 11, as on a die: a border, the fill, a highlight along the top.
for (left, top), (fill, _, border, _, light, _) in zip(
    [(6, 13), (31, 13), (18, 23), (6, 33), (31, 33)], TILES
):
    SHAPES += [
        ("box", left, top, left + 10, top + 10, border, None),
        ("box", left + 1, top + 1, left + 9, top + 9, fill, None),
        ("box", left + 1, top + 1, left + 9, top + 2, light, None),
    ]

ROUNDED = {shape[1]: shape[2:7] for shape in SHAPES if shape[0] == "rounded"}


def in_rounded(name, x, y):
    left, top, right, bottom, radius = ROUNDED[name]
    if not (left <= x <= right and top <= y <= bottom):
        return False
    dx = max(left + radius - x, 0, x - (right - radius))
    dy = max(top + radius - y, 0, y - (bottom - radius))
    return dx * dx + dy * dy <= radius * radius


def pixel_drawing():
    pixels = [[" "] * SIZE for _ in range(SIZE)]
    for shape in SHAPES:
        if shape[0] == "rounded":
            name, left, top, right, bottom, _, colour = shape[1:]
            inside = name
        else:
            left, top, right, bottom, colour, inside = shape[1:]
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                if inside is None or in_rounded(inside, x, y):
                    pixels[y][x] = colour
    return pixels


def xpm_lines(pixels):
    lines = ["/* XPM */", "static const char* const fiveinone_xpm[] = {"]
    lines.append(f'"{SIZE} {SIZE} {len(COLOURS)} 1",')
    lines += [f'"{key} c {value}",' for key, value in COLOURS.items()]
    lines += [f'"{"".join(row)}",' for row in pixels[:-1]]
    lines.append(f'"{"".join(pixels[-1])}"}};')
    return lines


# A pixel covers one unit square of the grid; a rounded shape's corner is the quarter circle
# through the outer edges of its corner pixels.
def svg_rect(left, top, right, bottom, extra=""):
    return (
        f'<rect x="{left}" y="{top}" width="{right - left + 1}" height="{bottom - top + 1}"'
        f"{extra}"
    )


def svg_lines():
    lines = [
        "<!-- SPDX-License-Identifier: GPL-3.0-or-later -->",
        "<!-- Written by make_icon.py from the shapes that fiveinone.xpm is drawn from. -->",
        f'<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="{SIZE}" height="{SIZE}"'
        f' viewBox="0 0 {SIZE} {SIZE}">',
        "  <title>Tavin's 5-in-1 Software</title>",
        "  <defs>",
    ]
    clips = {shape[6] for shape in SHAPES if shape[0] == "box" and shape[6]}
    for name in sorted(clips):
        left, top, right, bottom, radius = ROUNDED[name]
        lines.append(f'    <clipPath id="{name}">')
        lines.append("      " + svg_rect(left, top, right, bottom, f' rx="{radius + 0.5}"') + "/>")
        lines.append("    </clipPath>")
    lines.append("  </defs>")
    for shape in SHAPES:
        if shape[0] == "rounded":
            _, left, top, right, bottom, radius, colour = shape[1:]
            extra = f' rx="{radius + 0.5}"'
        else:
            left, top, right, bottom, colour, inside = shape[1:]
            extra = f' clip-path="url(#{inside})"' if inside else ""
        lines.append("  " + svg_rect(left, top, right, bottom, extra) + f' fill="{COLOURS[colour]}"/>')
    lines.append("</svg>")
    return lines


with open("fiveinone.xpm", "w", encoding="ascii") as output:
    output.write("\n".join(xpm_lines(pixel_drawing())) + "\n")
with open("fiveinone.svg", "w", encoding="utf-8") as output:
    output.write("\n".join(svg_lines()) + "\n")
