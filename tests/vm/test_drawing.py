"""The raster kit and the graphical runtime on real firmware."""

import io
import re
import struct
import zlib
from pathlib import Path

from PIL import Image

from harness import FIRMWARE, Journey
from harness.virtual_machine import differs

STRINGS = Path(__file__).resolve().parents[2] / "resources" / "strings"
SHEET_VENDOR = "6B1F0C52-7A3E-4D19-8C55-2E9D41B07A66"
QUOTED_STRINGS = ("LoadPreviousQuestion", "LoadDefaultsQuestion", "SaveAndExitQuestion", "SaveAndResetQuestion", "InvalidPassword")


def paragraphs():
    """A few sentences in each language of the driver."""
    for path in sorted(STRINGS.glob("*.strings")):
        texts = dict(re.findall(r'(\w+)\s+"(.*)"', path.read_text(encoding="utf-8")))
        yield " ".join(texts[name] for name in QUOTED_STRINGS)


def picture_files():
    data = io.BytesIO()
    Image.radial_gradient("L").save(data, "PNG")
    whole = data.getvalue()
    header = b"IHDR" + struct.pack(">II", 16000, 16000) + whole[24:29]
    huge = whole[:12] + header + struct.pack(">I", zlib.crc32(header)) + whole[33:]
    return {"whole.png": whole, "cut.png": whole[:len(whole) // 2], "huge.png": huge}


class Sheet(Journey):
    def test_shapes_text_pictures_and_the_cursor(self):
        vm = self.vm
        texts = list(paragraphs())
        vm.board = FIRMWARE / "drawing_sheet.efi"
        vm.variables.set("SheetText", "\f".join(texts).encode("utf-16-le"), SHEET_VENDOR)
        for name, data in picture_files().items():
            vm.usb.write(name, data)

        vm.start()
        for line in ("constructors ran", "whole.png is 256 wide", "cut.png is 1 wide", "huge.png is 1 wide"):
            vm.wait_for_log(f"sheet: {line}")
        vm.settle()
        vm.move(1000, 740)
        sheet = vm.screenshot("sheet")

        ring = sheet.crop((236, 38, 368, 170))
        self.assertGreater(len(ring.getcolors(10000)), 50, "the ring's edge is not anti-aliased")
        self.assertLess(sum(sheet.getpixel((49, 100))), sum(sheet.getpixel((35, 100))) - 60, "no shadow")
        for cell, text in enumerate(texts):
            left, top = 32 + cell % 3 * 330, 290 + cell // 3 * 150
            second_line = sheet.crop((left, top + 20, left + 300, top + 36)).convert("L")
            self.assertGreater(second_line.getextrema()[1], 180, f"not wrapped: {text}")

        for x, y in ((100, 100), (110, 105), (600, 220), (40, 300), (1020, 3)):
            vm.move(x, y)
            self.assertTrue(differs(sheet, vm.screenshot(), (x, y, x + 4, y + 12)), f"no cursor at {x}, {y}")
        vm.move(1000, 740)
        self.assertFalse(differs(sheet, vm.screenshot()), "the cursor left a trail")
