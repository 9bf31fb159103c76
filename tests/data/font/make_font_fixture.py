#!/usr/bin/env python3
"""Writes the bitmap-font fixture of the font tests: a glyph atlas
(atlas.pam, RGBA) and its descriptor (test_font.txt, UTF-16LE).

Glyphs are drawn from the 5 x 7 patterns below ('#' opaque, '+' half
transparent) into 6 x 8 cells side by side. Run it from anywhere; it writes
beside itself. The output is checked in; rerun only to change the font.
"""

import os

GLYPHS = {
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "e": [".....", ".....", ".###.", "#...#", "#####", "#....", ".###."],
    "l": [".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "o": [".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "i": ["..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."],
    "v": [".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    "q": [".....", ".....", ".####", "#...#", ".####", "....#", "....#"],
    "u": [".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"],
    "n": [".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"],
    "!": ["..#..", "..#..", "..#..", "..#..", "..+..", ".....", "..#.."],
}
ORDER = "HeloSivaqun!"
CELL_W, CELL_H = 6, 8


def write_atlas(path):
    width, height = CELL_W * len(ORDER), CELL_H
    pixels = bytearray(width * height * 4)
    for index, ch in enumerate(ORDER):
        for row, line in enumerate(GLYPHS[ch]):
            for column, mark in enumerate(line):
                alpha = {"#": 255, "+": 128}.get(mark, 0)
                if alpha:
                    offset = ((row + 1) * width + index * CELL_W + column) * 4
                    pixels[offset:offset + 4] = bytes((255, 255, 255, alpha))
    header = (f"P7\nWIDTH {width}\nHEIGHT {height}\nDEPTH 4\nMAXVAL 255\n"
              f"TUPLTYPE RGB_ALPHA\nENDHDR\n").encode("ascii")
    with open(path, "wb") as f:
        f.write(header + bytes(pixels))


def write_descriptor(path):
    chars = " ".join(f"'{c}'" for c in ORDER)
    widths = " ".join("6" for _ in ORDER)
    text = f"""# Two layers: a half-transparent shadow one pixel down and right, drawn
# before every face glyph, and the white face.
SetDefaultPointSize 12;
Define Glyphs ({chars});
CreateHorzSpanRectList GlyphRects (0, 0, 0, {CELL_H}) ({widths});

CreateLayer Shadow;
LayerSetImage Shadow 'atlas.pam';
LayerSetImageMap Shadow Glyphs GlyphRects;
LayerSetCharWidths Shadow Glyphs ({widths});
LayerSetCharWidths Shadow (' ') (4);
LayerSetAscent Shadow 7;
LayerSetOffset Shadow (1, 1);
LayerSetColorMult Shadow (0, 0, 0, 0.5);
LayerSetBaseOrder Shadow -1;

CreateLayerFrom Face Shadow;
LayerSetOffset Face (0, 0);
LayerSetColorMult Face 0xFFFFFFFF;
LayerSetBaseOrder Face 0;
LayerSetKerningPairs Face ('lo' 'Si') (-1 -1);
LayerSetKerningPairs Shadow ('lo' 'Si') (-1 -1);
"""
    with open(path, "wb") as f:
        f.write(text.replace("\n", "\r\n").encode("utf-16-le"))


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    write_atlas(os.path.join(here, "atlas.pam"))
    write_descriptor(os.path.join(here, "test_font.txt"))
