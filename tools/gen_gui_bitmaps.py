#!/usr/bin/python3
"""Generate the greyscale bitmaps of the pages (radio/src/gui/212x64/bitmaps.cpp).

The status icon strip is drawn here by hand; the alert and credits pictures and
the default model picture are drawn with python3-pil (Debian package).
Bitmap format: byte 0 width, byte 1 height, then rows packed two per byte
(low nibble = even row), 15 = full ink.

Usage: /usr/bin/python3 tools/gen_gui_bitmaps.py [output.cpp]
"""

import sys

from PIL import Image, ImageDraw

# Status icons, 8 rows each, '#' ink, '+' half ink, '.' paper. Offsets are fixed by the top bar.
ICONS = [
    (0, [  # antenna, 9 wide
        "#.#.#.#..",
        ".#####...",
        "..###....",
        "...#.....",
        "...#.....",
        "...#.....",
        "...#.....",
        ".........",
    ]),
    (9, [  # speaker muted
        "...#....",
        "..##....",
        "###.#.#.",
        "###..#..",
        "###.#.#.",
        "..##....",
        "...#....",
        "........",
    ]),
    (17, [  # speaker low
        "...#....",
        "..##....",
        "###.....",
        "###.#...",
        "###.....",
        "..##....",
        "...#....",
        "........",
    ]),
    (25, [  # speaker medium
        "...#....",
        "..##..#.",
        "###.#..#",
        "###.#..#",
        "###.#..#",
        "..##..#.",
        "...#....",
        "........",
    ]),
    (33, [  # speaker high
        "...#...#",
        "..##.#..",
        "###...#.",
        "###.#.#.",
        "###...#.",
        "..##.#..",
        "...#...#",
        "........",
    ]),
    (51, [  # logging: a card with a dot
        "..######..",
        ".#......#.",
        ".#.####.#.",
        ".#......#.",
        ".#.###..#.",
        ".#......#.",
        ".########.",
        "..........",
    ]),
    (61, [  # trainer signal
        "..........",
        ".#......#.",
        "#..#..#..#",
        "#.#.##.#.#",
        "#..#..#..#",
        ".#......#.",
        "..........",
        "..........",
    ]),
    (71, [  # trainer cable
        ".....##...",
        ".....##...",
        "..######..",
        "..######..",
        "...####...",
        "....##....",
        "....##....",
        "..........",
    ]),
    (81, [  # USB
        "....#.....",
        "...###....",
        "....#..##.",
        ".#..#..#..",
        ".##.#.#...",
        "...###....",
        "....#.....",
        "...###....",
    ]),
    (91, [  # asterisk
        "....#.....",
        ".#..#..#..",
        "..#.#.#...",
        "...###....",
        "..#.#.#...",
        ".#..#..#..",
        "....#.....",
        "..........",
    ]),
    (102, [  # altitude, 9 wide
        "....#....",
        "...###...",
        "..#.#.#..",
        "....#....",
        "....#....",
        ".#..#..#.",
        "#.#####.#",
        ".........",
    ]),
]

ICONS_WIDTH = 111
LEVEL = {"#": 15, "+": 8, ".": 0}


def icons_strip():
    rows = [[0] * ICONS_WIDTH for _ in range(8)]
    for offset, art in ICONS:
        for y, line in enumerate(art):
            for x, c in enumerate(line):
                if offset + x < ICONS_WIDTH and LEVEL[c]:
                    rows[y][offset + x] = LEVEL[c]
    return ICONS_WIDTH, 8, rows


def image_rows(img):
    w, h = img.size
    px = img.load()
    return w, h, [[round((255 - px[x, y]) * 15 / 255) for x in range(w)] for y in range(h)]


def alert_picture():
    img = Image.new("L", (60, 64), 255)
    d = ImageDraw.Draw(img)
    d.polygon([(30, 4), (57, 56), (3, 56)], fill=0)
    d.polygon([(30, 13), (49, 51), (11, 51)], fill=255)
    d.rectangle([27, 22, 33, 40], fill=0)
    d.rectangle([27, 43, 33, 48], fill=0)
    return image_rows(img)


def credits_picture():
    img = Image.new("L", (60, 64), 255)
    d = ImageDraw.Draw(img)
    # a transmitter: body, two gimbals, an antenna, with grey shading
    d.line([(44, 2), (40, 14)], fill=0, width=2)
    d.rounded_rectangle([6, 14, 54, 58], radius=8, fill=150, outline=0, width=2)
    d.rectangle([14, 20, 46, 30], fill=255, outline=0)
    for cx in (18, 42):
        d.ellipse([cx - 8, 36, cx + 8, 52], fill=220, outline=0, width=1)
        d.line([(cx, 44), (cx + 4, 39)], fill=0, width=2)
    return image_rows(img)


def model_picture():
    img = Image.new("L", (64, 32), 255)
    d = ImageDraw.Draw(img)
    # a plane seen from above, mid grey, so the default reads as a placeholder
    d.polygon([(32, 3), (35, 10), (35, 13), (60, 16), (60, 19), (35, 19), (34, 25), (41, 28),
               (41, 30), (23, 30), (23, 28), (30, 25), (29, 19), (4, 19), (4, 16), (29, 13),
               (29, 10)], fill=120, outline=40)
    return image_rows(img)


def pack(w, h, rows):
    data = [w, h]
    for r in range(0, h, 2):
        for x in range(w):
            lo = rows[r][x]
            hi = rows[r + 1][x] if r + 1 < h else 0
            data.append(lo | (hi << 4))
    return data


def emit(name, bitmap, out):
    data = pack(*bitmap)
    out.append("const uint8_t %s[%d] = {" % (name, len(data)))
    for i in range(0, len(data), 16):
        out.append("    " + ", ".join("0x%02x" % b for b in data[i:i + 16]) + ",")
    out.append("};")
    out.append("")


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "radio/src/gui/212x64/bitmaps.cpp"
    out = ["// Generated by tools/gen_gui_bitmaps.py: do not edit.", "",
           '#include "gui/212x64/bitmaps.h"', ""]
    emit("icons", icons_strip(), out)
    emit("asterisk_bitmap", alert_picture(), out)
    emit("about_bitmap", credits_picture(), out)
    emit("logo_vireziv", model_picture(), out)
    with open(path, "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
