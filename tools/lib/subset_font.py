#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Cuts a TrueType font to the characters of font-characters.txt, for the page.

    subset_font.py IN.ttf OUT.ttf

Only unused glyphs go: outlines, hinting, embedded bitmaps, kerning and the
OpenType layout of the kept characters stay as they are, and so do every
name and notice (the fonts' licences ask for their notices), so that a kept
character is drawn to the pixel as by the whole font.
"""
import pathlib
import sys

from fontTools import subset

characters = pathlib.Path(__file__).with_name("font-characters.txt")


def main(source: str, target: str) -> None:
    subset.main([
        source,
        f"--output-file={target}",
        f"--unicodes-file={characters}",
        "--layout-features=*",
        "--name-IDs=*",
        "--name-languages=*",
        "--name-legacy",
        "--glyph-names",
        "--legacy-kern",
        "--notdef-glyph",
        "--notdef-outline",
        "--recommended-glyphs",
        "--no-prune-unicode-ranges",
        "--passthrough-tables",
        # A signature does not survive any change; nothing else is dropped
        # (the embedded bitmaps draw small sizes).
        "--drop-tables=DSIG",
    ])


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: subset_font.py IN.ttf OUT.ttf")
    main(sys.argv[1], sys.argv[2])
