"""Writes the header with the board's console font: an HII simple font package (UEFI specification, 33.3.2).

A platform's own font ends with Latin-1. This one adds, from Debian's Unifont, the other characters of our texts.
"""

import argparse
import struct
import sys
from pathlib import Path

import hii
from subset_fonts import characters_in, describe

UNIFONT = Path("/usr/share/unifont/unifont.hex")
PACKAGE_LIST_GUID = "6D1F83A4-52C9-4B7E-A0D6-9E47C3B1F528"

# What the UEFI specification lets us expect of the platform: Latin-1, and the arrows of the console.
PLATFORM_CHARACTERS = set(range(0x100)) | set(map(ord, "←↑→↓"))

UNIFONT_HEIGHT = 16
GLYPH_HEIGHT = 19
ROWS_ABOVE = 1  # Puts Unifont's baseline on that of the platform's letters.
GLYPH_WIDE = 0x02


def read_bitmaps(characters):
    """Rows of one byte for a narrow character, of two for a wide one."""
    entries = (line.split(":") for line in UNIFONT.read_text(encoding="ascii").splitlines())
    return {int(code, 16): bytes.fromhex(rows) for code, rows in entries if int(code, 16) in characters}


def column(rows):
    return (bytes(ROWS_ABOVE) + rows).ljust(GLYPH_HEIGHT, b"\0")


def font_package(bitmaps):
    narrow, wide = [], []
    for code, rows in sorted(bitmaps.items()):
        if len(rows) == UNIFONT_HEIGHT:
            narrow.append(struct.pack("<HB", code, 0) + column(rows))
        else:
            wide.append(struct.pack("<HB", code, GLYPH_WIDE) + column(rows[0::2]) + column(rows[1::2]) + bytes(3))
    return hii.package(hii.PACKAGE_SIMPLE_FONTS, struct.pack("<HH", len(narrow), len(wide)) + b"".join(narrow + wide))


def header(data):
    rows = "".join(f"    {','.join(map(str, data[start:start + 32]))},\n" for start in range(0, len(data), 32))
    return ("// The package list of the console font. Made by tools/console_font.py.\n#pragma once\n\n#include <cstdint>\n\n"
            f"namespace board {{\n\ninline constexpr uint8_t kConsoleFont[] = {{\n{rows}}};\n\n}}  // namespace board\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("texts", type=Path, nargs="+")
    parser.add_argument("--header", type=Path, required=True)
    arguments = parser.parse_args()

    needed = characters_in(arguments.texts) - PLATFORM_CHARACTERS
    bitmaps = read_bitmaps(needed)
    if missing := needed - set(bitmaps):
        sys.exit(f"error: the console font lacks {describe(missing)}")
    hii.write_if_changed(arguments.header, header(hii.package_list(PACKAGE_LIST_GUID, [font_package(bitmaps)])))


if __name__ == "__main__":
    main()
