"""Cuts the driver's fonts out of Debian's Open Sans and WenQuanYi Micro Hei.

  characters OUTPUT TEXT...   lists the characters that the texts use beyond the Latin and Cyrillic fonts
  alphabets FOLDER            writes regular.ttf, strong.ttf and built_in_font.cpp
  east-asian LIST OUTPUT      writes the font of the listed characters, and fails when it lacks one
"""

import io
import logging
import re
import sys
import unicodedata
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

FONTS = Path("/usr/share/fonts/truetype")
REGULAR = FONTS / "open-sans" / "OpenSans-Regular.ttf"
STRONG = FONTS / "open-sans" / "OpenSans-Semibold.ttf"
EAST_ASIAN = FONTS / "wqy" / "wqy-microhei.ttc"


def span(first, last):
    return set(range(first, last + 1))


# Other drivers' texts are not known when we build, so these go in whole.
ALPHABETS = (span(0x20, 0x7E) | span(0xA0, 0x17F) | span(0x400, 0x45F) | span(0x2010, 0x203A)
             | set(map(ord, "€™−≤≥Ωμ")))
SYMBOLS = span(0x2190, 0x2195) | span(0x3000, 0x3011) | set(map(ord, "℃■□▲△►▼▽◄○●√"))

# A label makes a line four pixels higher than the text size, and puts the baseline one ascent below the top. Open Sans
# asks for far more room than that; these values, in ems, centre capitals in such a line.
ASCENT, DESCENT = 0.97, 0.25


def coverage(path):
    return set(TTFont(path, fontNumber=0, lazy=True).getBestCmap())


def cut(path, characters, hinting):
    options = subset.Options(hinting=hinting, layout_features=[], notdef_outline=True, name_IDs=["*"], font_number=0)
    options.drop_tables += ["GSUB", "GPOS", "GDEF", "kern", "gasp", "vhea", "vmtx", "hdmx", "VDMX", "LTSH", "FFTM"]
    font = subset.load_font(str(path), options, dontLoadGlyphNames=True)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=characters)
    subsetter.subset(font)

    em = font["head"].unitsPerEm
    font["hhea"].ascent, font["hhea"].descent, font["hhea"].lineGap = round(ASCENT * em), -round(DESCENT * em), 0
    data = io.BytesIO()
    subset.save_font(font, data, options)
    return data.getvalue()


def characters_in(texts):
    """The codes of the printable characters in these files, those written as escapes included."""
    used = set()
    for path in texts:
        text = Path(path).read_text(encoding="utf-8")
        used |= set(text) | {chr(int(code, 16)) for code in re.findall(r"\\[ux]([0-9A-Fa-f]{4})", text)}
    return {ord(character) for character in used if not unicodedata.category(character).startswith("C")}


def describe(codes):
    return ", ".join(f"{chr(code)} (U+{code:04X})" for code in sorted(codes))


def list_characters(output, *texts):
    listing = "".join(map(chr, sorted(characters_in(texts) - (ALPHABETS & coverage(REGULAR) & coverage(STRONG)))))
    # An unchanged list keeps its date, which spares the slow cut of the large font.
    output = Path(output)
    if not output.exists() or output.read_text(encoding="utf-8") != listing:
        output.write_text(listing, encoding="utf-8")


def write_alphabets(folder):
    folder = Path(folder)
    regular = cut(REGULAR, ALPHABETS, hinting=True)
    (folder / "regular.ttf").write_bytes(regular)
    (folder / "strong.ttf").write_bytes(cut(STRONG, ALPHABETS, hinting=True))
    rows = ",\n".join(",".join(map(str, regular[start:start + 32])) for start in range(0, len(regular), 32))
    (folder / "built_in_font.cpp").write_text(
        f'#include "gui/raster/typeface.h"\n\nstatic const uint8_t kFont[] = {{\n{rows}}};\n\n'
        "std::span<const uint8_t> raster::BuiltInFont() { return kFont; }\n")


def write_east_asian(listing, output):
    needed = set(map(ord, Path(listing).read_text(encoding="utf-8")))
    data = cut(EAST_ASIAN, needed | SYMBOLS, hinting=False)
    missing = needed - coverage(io.BytesIO(data))
    if missing:
        sys.exit(f"error: no font has {describe(missing)}")
    Path(output).write_bytes(data)


def main(command=None, *arguments):
    commands = {"characters": list_characters, "alphabets": write_alphabets, "east-asian": write_east_asian}
    if command not in commands:
        sys.exit(__doc__)
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    commands[command](*arguments)


if __name__ == "__main__":
    main(*sys.argv[1:])
