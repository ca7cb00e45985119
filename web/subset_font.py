#!/usr/bin/env python3
"""Writes the text font of the web build: only the glyphs the game can show.

    subset_font.py FONT ASSETS_DIR SOURCE_DIR OUT

The characters kept are printable ASCII (numbers and texts the code makes), every character of
every string in the assets' JSON files (scene and prefab texts, dialogue lines, text sprites), and
every non-ASCII character written in a string literal of the sources (raw or as a \\u escape).
The font is cut with fontTools (Debian's python3-fonttools).
"""
import json
import pathlib
import re
import sys

from fontTools import subset

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
ESCAPE = re.compile(r"\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})")


def json_strings(value, out):
    if isinstance(value, str):
        out.update(value)
    elif isinstance(value, list):
        for v in value:
            json_strings(v, out)
    elif isinstance(value, dict):
        for v in value.values():
            json_strings(v, out)


def source_characters(text, out):
    for literal in LITERAL.findall(text):
        out.update(c for c in literal if ord(c) > 0x7E)
        for m in ESCAPE.finditer(literal):
            out.add(chr(int(m.group(1) or m.group(2), 16)))


def main(argv):
    if len(argv) != 5:
        sys.exit("usage: subset_font.py FONT ASSETS_DIR SOURCE_DIR OUT")
    font, assets, sources, out = argv[1:]
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in sorted(pathlib.Path(assets).rglob("*.json")):
        try:
            json_strings(json.loads(path.read_text(encoding="utf-8")), chars)
        except (ValueError, UnicodeDecodeError) as e:
            # The game reports a broken file itself; its characters are simply not added.
            print(f"subset_font.py: {path}: not read ({e})", file=sys.stderr)
    for path in sorted(pathlib.Path(sources).rglob("*")):
        if path.suffix in (".cpp", ".h"):
            source_characters(path.read_text(encoding="utf-8", errors="replace"), chars)
    # Control characters and line breaks are not glyphs.
    codes = sorted(ord(c) for c in chars if ord(c) >= 0x20 and c not in "\u2028\u2029")

    options = subset.Options()
    options.notdef_outline = True  # a missing character shows as a box, not as nothing
    options.name_IDs = ["*"]  # keep the font's names and licence text
    options.name_languages = ["*"]
    ttf = subset.load_font(font, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=codes)
    subsetter.subset(ttf)
    subset.save_font(ttf, out, options)
    kept = len(ttf.getBestCmap())
    # Characters the font lacks (the emoji of sprites.json among them) are simply not there.
    print(f"subset_font.py: {out}: {kept} characters of the {len(codes)} looked for are in the font; "
          f"{pathlib.Path(out).stat().st_size} bytes (the whole font: {pathlib.Path(font).stat().st_size})")


if __name__ == "__main__":
    main(sys.argv)
