#!/usr/bin/python3
"""Generate the LCD glyph tables (radio/src/fonts/fonts.cpp).

Sources: the X11 misc bitmap fonts of the Debian package xfonts-base (public
domain / MIT-style licences) for the six small sizes, DejaVu Sans Condensed
Bold (fonts-dejavu-core, free licence) rendered and thresholded for the big
digits. Needs python3-pil (Debian package). Icons, arrows and the symbols the
radio puts on ASCII codes are drawn here by hand.

Usage: /usr/bin/python3 tools/gen_fonts.py [output.cpp]
"""

import gzip
import os
import sys

from PIL import Image, ImageDraw, ImageFont, PcfFontFile

XMISC = "/usr/share/fonts/X11/misc"
DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"

ABSENT = None  # marker of a column that is neither drawn nor counted


# ---------------------------------------------------------------------------
# Glyph model: a list of rows, each a string of '#' and '.'; all rows of one
# glyph have the cell width.

def pcf_glyphs(name):
    font = PcfFontFile.PcfFontFile(gzip.open(os.path.join(XMISC, name + ".pcf.gz"), "rb"))
    out = {}
    for code, g in enumerate(font.glyph):
        if g is None:
            continue
        im = g[3]
        rows = []
        for y in range(im.size[1]):
            rows.append("".join("#" if im.getpixel((x, y)) else "." for x in range(im.size[0])))
        out[code] = rows
    return out


def cut(rows, col0, width, row0, height, name):
    """Takes a width x height window of a source cell, baseline kept. Glyphs
    taller than the window lose a repeated row (the one nearest the middle);
    glyphs reaching below it move up (descenders of lower case letters)."""
    rows = [r[col0:col0 + width].ljust(width, ".") for r in rows]

    def ink():
        return [i for i, r in enumerate(rows) if "#" in r]

    while ink() and ink()[-1] - ink()[0] + 1 > height:
        a, b = ink()[0], ink()[-1]
        twins = [i for i in range(a + 1, b + 1) if rows[i] == rows[i - 1]]
        if not twins:
            print("warning: %s glyph too tall" % name, file=sys.stderr)
            break
        mid = (a + b) / 2
        i = min(twins, key=lambda i: abs(i - mid))
        rows = ["." * width] + rows[:i] + rows[i + 1:]
    start = row0
    lit = ink()
    if lit and lit[-1] >= start + height:
        start = lit[-1] - height + 1
    if lit and lit[0] < start:
        start = lit[0]
    win = rows[start:start + height]
    while len(win) < height:
        win.append("." * width)
    return win


def pad(rows, width, height, top=0, left=0):
    """Places a hand-drawn picture in a cell."""
    cell = ["." * width for _ in range(height)]
    for i, r in enumerate(rows):
        y = top + i
        if 0 <= y < height:
            line = list(cell[y])
            for j, ch in enumerate(r):
                if 0 <= left + j < width and ch == "#":
                    line[left + j] = "#"
            cell[y] = "".join(line)
    return cell


def scale2(rows):
    out = []
    for r in rows:
        wide = "".join(ch * 2 for ch in r)
        out += [wide, wide]
    return out


def embolden(rows):
    return ["".join("#" if r[i] == "#" or (i > 0 and r[i - 1] == "#") else "." for i in range(len(r))) for r in rows]


# ---------------------------------------------------------------------------
# Hand-drawn pictures, 5 columns x 7 rows (normal font cell).

SYMBOLS_5x7 = {
    0x40: [".##..", "#..#.", "#..#.", ".##..", ".....", ".....", "....."],  # degree
    0x7B: [".....", ".....", ".#...", "#.#.#", "...#.", ".....", "....."],  # tilde
    0x7D: ["#....", ".##..", "...##", ".##..", "#....", ".....", "#####"],  # greater or equal
    0x7E: [".....", "..#..", "...#.", "#####", "...#.", "..#..", "....."],  # right arrow
    0x7F: [".....", "..#..", ".#...", "#####", ".#...", "..#..", "....."],  # left arrow
}

ARROWS_5x7 = {
    0x80: [".....", ".....", ".....", ".....", ".....", ".....", "....."],
    0x81: [".....", ".....", ".....", ".....", ".....", ".....", "....."],
    0x82: ["..#..", ".###.", "#.#.#", "..#..", "..#..", "..#..", "..#.."],  # up
    0x83: ["..#..", "..#..", "..#..", "..#..", "#.#.#", ".###.", "..#.."],  # down
    0x84: [".....", "###..", "##...", "#.#..", "...#.", "....#", "....."],  # up left
    0x85: [".....", "..###", "...##", "..#.#", ".#...", "#....", "....."],  # up right
    0x86: [".....", "#....", ".#...", "..#.#", "...##", "..###", "....."],  # down right
    0x87: [".....", "....#", "...#.", "#.#..", "##...", "###..", "....."],  # down left
}

ICONS_5x7 = {
    0x88: [".....", "..#..", "..#..", ".#.#.", ".#.#.", "#...#", "#####"],  # delta
    0x89: [".###.", ".###.", "..#..", "..#..", "#####", "#...#", "#####"],  # stick
    0x8A: [".....", ".###.", "#.#.#", "#.#.#", "#...#", ".###.", "....."],  # pot
    0x8B: ["..#..", "..#..", "#####", "#...#", "#####", "..#..", "..#.."],  # slider
    0x8C: ["#....", ".#...", "..#..", "#####", "#...#", "#####", "....."],  # switch
    0x8D: ["..#..", ".###.", ".....", "#####", ".....", ".###.", "..#.."],  # trim
    0x8E: ["#####", "#...#", "#.#.#", "#.#.#", "#.#.#", "#...#", "#####"],  # inputs
    0x8F: ["#####", "..#..", ".###.", "#.#.#", "..#..", "..#..", "..#.."],  # MAX
    0x90: [".....", ".###.", "#.#.#", "#####", "#.#.#", ".###.", "....."],  # cyclic
    0x91: ["..#..", ".#.#.", "..#..", "#####", "..#..", ".#.#.", "#...#"],  # trainer
    0x92: [".....", ".###.", ".#.#.", ".#.#.", ".#.#.", "##.##", "....."],  # channel
    0x93: ["#.#.#", "#.#.#", ".###.", "..#..", "..#..", "..#..", "..#.."],  # telemetry
    0x94: ["..##.", ".#...", ".#...", "#....", ".#...", ".#...", "..##."],  # script
}

# Lower case with descenders: the body starts at the x-height and is squeezed to 3 rows,
# so that they do not read as digits or capitals in a 7-row cell.
FIX_NORMAL = {
    ord("g"): [".....", ".....", ".####", "#...#", ".####", "....#", ".###."],
    ord("j"): ["....#", ".....", "...##", "....#", "....#", "#...#", ".###."],
    ord("p"): [".....", ".....", "####.", "#...#", "####.", "#....", "#...."],
    ord("q"): [".....", ".....", ".####", "#...#", ".####", "....#", "....#"],
    ord("y"): [".....", ".....", "#...#", "#...#", ".####", "....#", ".###."],
    ord("Q"): [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    ord("/"): ["....#", "...#.", "...#.", "..#..", ".#...", ".#...", "#...."],
    ord("\\"): ["#....", ".#...", ".#...", "..#..", "...#.", "...#.", "....#"],
}

FIX_BOLD = {
    ord("g"): [".....", ".....", ".####", "##.##", ".####", "...##", ".###."],
    ord("j"): ["...##", ".....", "..###", "...##", "...##", "##.##", ".###."],
    ord("p"): [".....", ".....", "####.", "##.##", "####.", "##...", "##..."],
    ord("q"): [".....", ".....", ".####", "##.##", ".####", "...##", "...##"],
    ord("y"): [".....", ".....", "##.##", "##.##", ".####", "...##", ".###."],
    ord("Q"): [".###.", "##.##", "##.##", "##.##", "##.##", "##.#.", ".##.#"],
}

# Small font (4 ink columns, 6 rows + descender row).
SYMBOLS_SML = {
    0x40: [".#..", "#.#.", ".#..", "....", "....", "....", "...."],
    0x7B: ["....", "....", ".#.#", "#.#.", "....", "....", "...."],
    0x7D: ["#...", ".#..", "..#.", ".#..", "#...", "###.", "...."],
    0x7E: ["....", "..#.", "####", "..#.", "....", "....", "...."],
    0x7F: ["....", ".#..", "####", ".#..", "....", "....", "...."],
}

ARROWS_SML = {
    0x80: ["....", "....", "....", "....", "....", "...."],
    0x81: ["....", "....", "....", "....", "....", "...."],
    0x82: [".#..", "###.", ".#..", ".#..", ".#..", "...."],
    0x83: [".#..", ".#..", ".#..", "###.", ".#..", "...."],
    0x84: ["###.", "##..", "#.#.", "...#", "....", "...."],
    0x85: [".###", "..##", ".#.#", "#...", "....", "...."],
    0x86: ["#...", ".#.#", "..##", ".###", "....", "...."],
    0x87: ["...#", "#.#.", "##..", "###.", "....", "...."],
}

SYMBOLS_TINY = {
    0x40: [".#.", "#.#", ".#.", "...", "..."],
}

# Mid size: 7 ink columns, capitals on rows 1-9 of the 12-row cell.
SYMBOLS_MID = {
    0x40: [".####.", "##..##", "##..##", ".####."],
    0x7B: [".###..#", "##.####", "#...##."],
    0x7D: ["##.....", ".###...", "...###.", ".###...", "##.....", ".......", "######."],
    0x7E: ["...##..", "....##.", "#######", "#######", "....##.", "...##.."],
    0x7F: ["..##...", ".##....", "#######", "#######", ".##....", "..##..."],
}


# ---------------------------------------------------------------------------
# Encoding

def encode(rows, width, lines, keep=None):
    """Column bytes of one glyph; columns outside the ink (or outside `keep`,
    an inclusive column range) become absent."""
    ink_cols = [c for c in range(width) if any(r[c] == "#" for r in rows)]
    if keep is not None:
        lo, hi = keep
    elif ink_cols:
        lo, hi = ink_cols[0], ink_cols[-1]
    else:
        lo, hi = 0, -1
    out = []
    for c in range(width):
        if c < lo or c > hi:
            out += [0xFF] * lines
            continue
        col = []
        for j in range(lines):
            b = 0
            for bit in range(8):
                y = 8 * j + bit
                if y < len(rows) and rows[y][c] == "#":
                    b |= 1 << bit
            col.append(b)
        if all(b == 0xFF for b in col):
            col[-1] &= 0xFE  # a full column would read as absent
        out += col
    return out


def digit_span(glyphs, width):
    cols = [c for code in range(ord("0"), ord("9") + 1) for c in range(width)
            if any(r[c] == "#" for r in glyphs[code])]
    return (min(cols), max(cols))


class Table:
    def __init__(self, name, width, height, lines, comment):
        self.name, self.width, self.height, self.lines, self.comment = name, width, height, lines, comment
        self.entries = []  # (label, bytes)

    def add(self, label, rows, keep=None):
        assert len(rows) >= self.height and all(len(r) == self.width for r in rows), label
        self.entries.append((label, encode(rows, self.width, self.lines, keep)))

    def emit(self, out):
        out.append("// %s" % self.comment)
        out.append("const uint8_t %s[] = {" % self.name)
        for label, data in self.entries:
            out.append("  " + ", ".join("0x%02X" % b for b in data) + ",  // " + label)
        out.append("};")
        out.append("static_assert(sizeof(%s) == %d);" % (self.name, len(self.entries) * self.width * self.lines))
        out.append("")


def label(code):
    if 0x20 < code < 0x7F and chr(code) not in "\\":
        return "'%s'" % chr(code)
    return "0x%02X" % code


COMPACT = [ord(" ")] + list(range(0x2C, 0x3B)) + list(range(ord("A"), ord("Z") + 1)) + list(range(ord("a"), ord("z") + 1))
COMPACT[4] = ord("_")  # '/' computes to the underscore's slot


# ---------------------------------------------------------------------------
# Fonts

def make_normal():
    src = pcf_glyphs("clR6x8")
    cells = {c: cut(src[c], 1, 5, 0, 7, "normal %s" % label(c)) for c in range(0x20, 0x7F)}
    cells.update(FIX_NORMAL)
    cells.update(SYMBOLS_5x7)
    cells.update(ARROWS_5x7)
    cells.update(ICONS_5x7)
    span = digit_span(cells, 5)
    t = Table("font_5x7", 5, 7, 1, "Normal font, 0x20-0x94, 5x7")
    for c in range(0x20, 0x95):
        full = c == 0x20 or chr(c).isdigit() or 0x80 <= c
        t.add(label(c), cells[c], span if full and c < 0x88 else (0, 4) if c >= 0x88 else None)
    return t, cells


def make_bold():
    src = pcf_glyphs("clB6x10")
    cells = {c: cut(src[c], 1, 5, 1, 7, "bold %s" % label(c)) for c in COMPACT}
    cells.update(FIX_BOLD)
    span = digit_span(cells, 5)
    t = Table("font_5x7_B", 5, 7, 1, "Bold font, compact order, 5x7")
    for c in COMPACT:
        t.add(label(c), cells[c], span if c == 0x20 or chr(c).isdigit() else None)
    return t


def make_tiny():
    src = pcf_glyphs("4x6")
    cells = {c: cut(src[c], 0, 3, 0, 5, "tiny %s" % label(c)) for c in range(0x20, 0x5B)}
    cells.update(SYMBOLS_TINY)
    t = Table("font_3x5", 3, 5, 1, "Tiny font, 0x20-0x5A, 3x5")
    for c in range(0x20, 0x5B):
        t.add(label(c), cells[c], (0, 2) if c == 0x20 or chr(c).isdigit() else None)
    return t


def make_small():
    src = pcf_glyphs("5x7")
    cells = {c: cut(src.get(c, ["....."]), 0, 5, 0, 7, "small %s" % label(c)) for c in range(0x20, 0x80)}
    for code, rows in SYMBOLS_SML.items():
        cells[code] = pad(rows, 5, 7)
    span = digit_span(cells, 5)
    t = Table("font_4x6", 5, 6, 1, "Small font, 0x20-0x7F, 5x6 and a descender row in bit 6")
    for c in range(0x20, 0x80):
        t.add(label(c), cells[c], span if c == 0x20 or chr(c).isdigit() else None)
    x = Table("font_4x6_extra", 5, 6, 1, "Small font, 0x80-0x87")
    for c in range(0x80, 0x88):
        x.add(label(c), pad(ARROWS_SML[c], 5, 7), span)
    return t, x


def make_mid():
    src = pcf_glyphs("7x13B")
    cells = {c: cut(src.get(c, ["......."]), 0, 8, 1, 12, "mid %s" % label(c)) for c in range(0x20, 0x80)}
    for code, rows in SYMBOLS_MID.items():
        cells[code] = pad(rows, 8, 12, top={0x7B: 4, 0x7D: 2, 0x7E: 3, 0x7F: 3}.get(code, 1))
    span = digit_span(cells, 8)
    t = Table("font_8x10", 8, 12, 2, "Mid-size font, 0x20-0x7F, 8x12")
    for c in range(0x20, 0x80):
        t.add(label(c), cells[c], span if c == 0x20 or chr(c).isdigit() else None)
    return t


def make_double(normal_cells):
    src = pcf_glyphs("10x20")
    cells = {c: cut(src[c], 0, 10, 3, 16, "double %s" % label(c)) for c in COMPACT}
    span = digit_span(cells, 10)
    t = Table("font_10x14", 10, 16, 2, "Double-size font, compact order, 10x16")
    for c in COMPACT:
        t.add(label(c), cells[c], span if c == 0x20 or chr(c).isdigit() else None)
    x = Table("font_10x14_extra", 10, 16, 2, "Double-size font, 0x80-0x87")
    for c in range(0x80, 0x88):
        x.add(label(c), pad(scale2(normal_cells[c]), 10, 16, top=1), span)
    return t, x


def make_xxl():
    """Big digits: rendered large, squeezed to the cell, thresholded."""
    W, H, TOP, DIGIT_H = 22, 38, 1, 36
    big = 8
    font = ImageFont.truetype(DEJAVU, 64 * big)
    _, top, _, bottom = font.getbbox("0123456789")
    scale = DIGIT_H / (bottom - top)
    t = Table("font_22x38_num", W, H, 5, "Big digits '+' (0x2B) to ':' (0x3A), 22x38")
    for c in range(0x2B, 0x3B):
        ch = chr(c)
        l, _, r, _ = font.getbbox(ch)
        im = Image.new("L", (r - l + 2 * big, bottom - top), 0)
        ImageDraw.Draw(im).text((-l + big, -top), ch, font=font, fill=255)
        w = max(1, round((r - l) * scale * 0.78))
        small = im.crop((big, 0, big + r - l, bottom - top)).resize((w, DIGIT_H), Image.LANCZOS)
        rows = ["." * W for _ in range(H)]
        left = (20 - w) // 2 if ch.isdigit() else 0
        rows = [list(r_) for r_ in rows]
        for y in range(DIGIT_H):
            for x in range(w):
                if small.getpixel((x, y)) >= 128 and 0 <= left + x < W:
                    rows[TOP + y][left + x] = "#"
        rows = ["".join(r_) for r_ in rows]
        t.add(label(c), rows, (0, 19) if ch.isdigit() else None)
    return t


def main():
    out_path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "radio", "src", "fonts", "fonts.cpp")
    normal, normal_cells = make_normal()
    small, small_extra = make_small()
    double, double_extra = make_double(normal_cells)
    tables = [normal, make_bold(), make_tiny(), small, small_extra, make_mid(), double, double_extra, make_xxl()]
    out = ["// Generated by tools/gen_fonts.py from the X11 misc fonts and DejaVu Sans. Do not edit.",
           "// Column by column, least significant bit topmost; 0xFF columns are absent.", "",
           '#include "fonts/fonts.h"', ""]
    for t in tables:
        t.emit(out)
    with open(out_path, "w") as f:
        f.write("\n".join(out))
    print("written %s" % out_path)


if __name__ == "__main__":
    main()
