"""The build refuses a translation that is missing, has another format, or needs a character that the fonts lack."""

import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
DRIVER_STRINGS, FORM_STRINGS = "resources/strings", "board/forms/strings"
ANY_GUID = "00000000-0000-0000-0000-000000000001"

COMPILE_STRINGS = ["compile_strings.py", DRIVER_STRINGS, "--guid", ANY_GUID, "--header", "ids.h", "--output", "out.hii"]
COMPILE_FORMS = ["compile_forms.py", "--out", "generated"]


class Translations(unittest.TestCase):
    def setUp(self):
        self.tree = Path(self.enterContext(tempfile.TemporaryDirectory()))
        for folder in ("tools", DRIVER_STRINGS, "board/forms"):
            shutil.copytree(ROOT / folder, self.tree / folder)

    def complaint_of(self, tool, *arguments):
        """What the tool says as it fails; empty when it succeeds."""
        result = subprocess.run([sys.executable, "-B", f"tools/{tool}", *arguments], cwd=self.tree, capture_output=True,
                                text=True, check=False)
        return result.stderr if result.returncode else ""

    def check_refusals(self, command, file, cases):
        self.assertEqual(self.complaint_of(*command), "")
        sound = (self.tree / file).read_text(encoding="utf-8")
        for pattern, replacement, complaint in cases:
            with self.subTest(pattern=pattern, replacement=replacement):
                (self.tree / file).write_text(re.sub(pattern, replacement, sound), encoding="utf-8")
                self.assertRegex(self.complaint_of(*command), f"{file}.*{complaint}")

    def test_the_strings_of_the_driver(self):
        self.check_refusals(COMPILE_STRINGS, f"{DRIVER_STRINGS}/ru-RU.strings", [
            (r"\nMonday .*", "", "no translation of Monday"),
            (r"(\nProgressPercent .*)%d", r"\1%s", "ProgressPercent has another format"),
            (r"(\nProgressPercent .*)%d", r"\1", "ProgressPercent has another format"),
            (r'\nMonday "', r"\g<0>\\e[31m", "Monday has another format"),
            (r"\nMonday ", r"\nDhcp ", "Dhcp is unknown, fixed or repeated"),
        ])

    def test_the_texts_of_the_forms(self):
        self.check_refusals(COMPILE_FORMS, f"{FORM_STRINGS}/ja-JP.strings", [
            (r'\n"Fast Boot" .*', "", "no translation of 'Fast Boot'"),
            (r'(\n"Boot Option #%d" = .*)%d', r"\1", "another format"),
            (r'\n"Fast Boot" ', r'\n"Slow Boot" ', "no form has this English text"),
        ])

    def test_a_character_that_a_font_lacks(self):
        (self.tree / "new.strings").write_text('Greeting "日本 \\u0E01 \U0001F600"', encoding="utf-8")
        self.assertEqual(self.complaint_of("subset_fonts.py", "characters", "list.txt", "new.strings"), "")
        self.assertRegex(self.complaint_of("subset_fonts.py", "east-asian", "list.txt", "font.ttf"),
                         r"no font has . \(U\+0E01\), . \(U\+1F600\)\n")
        self.assertRegex(self.complaint_of("console_font.py", "new.strings", "--header", "font.h"),
                         r"lacks . \(U\+1F600\)\n")


if __name__ == "__main__":
    unittest.main()
