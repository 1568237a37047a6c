#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page's fonts, cut by tools/lib/subset_font.py, against the whole fonts.

    web_fonts_test.py SOURCE_ROOT QM_FILE (ORIGINAL.ttf SUBSET.ttf)...

Fails when a character the page can show would have no glyph: one of
Windows-1250, of the lesson files, of the program's own texts (its sources
and form) or of Qt's Czech translation is not among the kept characters; or
when a kept character is drawn otherwise than by the whole font: its glyph
(outline and instructions), advance, kerning, embedded bitmaps, the font's
hinting programs or its names differ.
"""
import pathlib
import re
import struct
import sys

from fontTools.ttLib import TTFont

failures = []


def fail(message):
    failures.append(message)


def kept_characters(root):
    kept = set()
    for line in (root / "tools/lib/font-characters.txt").read_text().splitlines():
        ranges = line.split("#", 1)[0].strip()
        for part in filter(None, (p.strip() for p in ranges.split(","))):
            m = re.fullmatch(r"U\+([0-9A-Fa-f]+)(?:-([0-9A-Fa-f]+))?", part)
            assert m, f"font-characters.txt: cannot read {part!r}"
            first = int(m.group(1), 16)
            kept.update(range(first, int(m.group(2) or m.group(1), 16) + 1))
    return kept


def lesson_text(path):
    data = path.read_bytes()
    if data.startswith(b"\xef\xbb\xbf"):
        return data[3:].decode("utf-8")
    return data.decode("cp1250")


def qm_translations(path):
    """The translated texts of a Qt .qm file (its messages block)."""
    data = path.read_bytes()
    i = 16  # the magic number
    texts = []
    while i < len(data):
        tag, length = data[i], struct.unpack(">I", data[i + 1:i + 5])[0]
        block = data[i + 5:i + 5 + length]
        i += 5 + length
        if tag != 0x69:  # messages
            continue
        j = 0
        while j < len(block):
            item = block[j]
            j += 1
            if item in (1,):  # end of a message
                continue
            if item in (5,):  # obsolete, no payload
                continue
            size = struct.unpack(">I", block[j:j + 4])[0]
            j += 4
            if item in (3,) and size != 0xFFFFFFFF:  # translation, UTF-16BE
                texts.append(block[j:j + size].decode("utf-16-be"))
            if size != 0xFFFFFFFF:
                j += size
    return texts


def shown_characters(root, qm):
    """Where each character the page shows comes from (first place found)."""
    sources = {}
    for byte in range(0x20, 0x100):
        try:
            ch = bytes([byte]).decode("cp1250")
        except UnicodeDecodeError:
            continue  # a byte Windows-1250 leaves undefined
        sources.setdefault(ch, "Windows-1250")
    for path in sorted((root / "data").glob("*.txt")):
        for ch in lesson_text(path):
            sources.setdefault(ch, f"lesson file {path.name}")
    for folder in ("app", "ui", "content"):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".cpp", ".h", ".ui"):
                for ch in path.read_text(encoding="utf-8"):
                    sources.setdefault(ch, f"{folder}/{path.name}")
    for text in qm_translations(qm):
        for ch in text:
            sources.setdefault(ch, f"Qt's translation {qm.name}")
    # Line ends, tabs and other controls draw nothing.
    return {ch: where for ch, where in sources.items() if ord(ch) >= 0x20 and ch != "\x7f"}


def check_coverage(root, qm):
    kept = kept_characters(root)
    for ch, where in sorted(shown_characters(root, qm).items()):
        if ord(ch) not in kept:
            fail(f"U+{ord(ch):04X} {ch!r} (from {where}) is not in tools/lib/font-characters.txt")


def glyph_of(font, code):
    name = font.getBestCmap().get(code)
    return name


def check_subset(root, original_path, subset_path):
    original, subset = TTFont(original_path), TTFont(subset_path)
    label = pathlib.Path(subset_path).name
    kept = kept_characters(root)
    whole_cmap, cut_cmap = original.getBestCmap(), subset.getBestCmap()
    expected = {code for code in whole_cmap if code in kept}
    if set(cut_cmap) != expected:
        missing = sorted(expected - set(cut_cmap))[:10]
        extra = sorted(set(cut_cmap) - expected)[:10]
        fail(f"{label}: characters missing {[hex(c) for c in missing]}, extra {[hex(c) for c in extra]}")
    for table in ("fpgm", "prep", "cvt ", "gasp", "OS/2", "hhea", "VDMX"):
        if table in original and (table not in subset or table in ("fpgm", "prep", "cvt ", "gasp")
                                  and original[table].compile(original) != subset[table].compile(subset)):
            fail(f"{label}: table {table!r} differs from the whole font's")
    for table in ("EBDT", "EBLC", "GPOS", "GSUB", "GDEF", "kern"):
        if table in original and table not in subset:
            fail(f"{label}: table {table!r} was dropped")
    names = lambda f: sorted((n.nameID, n.platformID, n.langID, n.toUnicode()) for n in f["name"].names)
    if names(original) != names(subset):
        fail(f"{label}: the name table (names and notices) differs from the whole font's")
    whole_glyf, cut_glyf = original["glyf"], subset["glyf"]
    for code in sorted(expected & set(cut_cmap)):
        a, b = whole_cmap[code], cut_cmap[code]
        ga, gb = whole_glyf[a], cut_glyf[b]
        if ga.isComposite() or gb.isComposite():
            same = ga.getCoordinates(whole_glyf)[0] == gb.getCoordinates(cut_glyf)[0]
        else:
            same = ga.compile(whole_glyf) == gb.compile(cut_glyf)
        if not same:
            fail(f"{label}: the glyph of U+{code:04X} differs from the whole font's")
        if original["hmtx"][a] != subset["hmtx"][b]:
            fail(f"{label}: the advance of U+{code:04X} differs from the whole font's")
    if "EBDT" in original and "EBDT" in subset:
        # The bitmaps drawn at small sizes, strike by strike.
        whole_strikes, cut_strikes = original["EBDT"].strikeData, subset["EBDT"].strikeData
        if len(whole_strikes) != len(cut_strikes):
            fail(f"{label}: {len(cut_strikes)} bitmap strikes, the whole font has {len(whole_strikes)}")
        for whole, cut in zip(whole_strikes, cut_strikes):
            for code in sorted(expected & set(cut_cmap)):
                a, b = whole_cmap[code], cut_cmap[code]
                if a in whole and (b not in cut or whole[a].data != cut[b].data):
                    fail(f"{label}: the embedded bitmap of U+{code:04X} differs from the whole font's")
                    break
    # Kerning between kept characters, as the whole font's pair positioning gives it.
    if "GPOS" in original:
        def pair_kerning(font):
            pairs = {}
            for lookup in font["GPOS"].table.LookupList.Lookup:
                for sub in lookup.SubTable:
                    sub = getattr(sub, "ExtSubTable", sub)
                    if getattr(sub, "LookupType", None) == 2 and sub.Format == 1:
                        for first, pairset in zip(sub.Coverage.glyphs, sub.PairSet):
                            for record in pairset.PairValueRecord:
                                value = getattr(record.Value1, "XAdvance", 0) if record.Value1 else 0
                                pairs[(first, record.SecondGlyph)] = value
            return pairs
        whole_pairs, cut_pairs = pair_kerning(original), pair_kerning(subset)
        to_whole = {cut_cmap[c]: whole_cmap[c] for c in expected & set(cut_cmap)}
        for (first, second), value in cut_pairs.items():
            if first in to_whole and second in to_whole:
                if whole_pairs.get((to_whole[first], to_whole[second])) != value:
                    fail(f"{label}: kerning of {first}+{second} differs from the whole font's")


def main():
    if len(sys.argv) < 3 or len(sys.argv) % 2 == 0:
        sys.exit(__doc__)
    root, qm = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    check_coverage(root, qm)
    for original, subset in zip(sys.argv[3::2], sys.argv[4::2]):
        check_subset(root, original, subset)
    for message in failures:
        print("FAIL:", message)
    if failures:
        sys.exit(1)
    print("the page's fonts keep every character it shows, drawn as by the whole fonts")


if __name__ == "__main__":
    main()
