"""The firmware volume, and what the board says when it is damaged."""

import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from harness import FIRMWARE, Journey


class Format(unittest.TestCase):
    def test_an_independent_parser_has_no_complaint(self):
        with tempfile.TemporaryDirectory() as folder:
            volume = shutil.copy(FIRMWARE / "setup.fv", folder)
            parser = subprocess.run(["UEFIExtract", volume, "report"], capture_output=True, text=True, check=True)
            self.assertEqual(parser.stdout + parser.stderr, "")
            self.assertIn("PE32 image", Path(f"{volume}.report.txt").read_text())


class Damage(Journey):
    def test_truncated_volume(self):
        self.vm.flash.write_bytes((FIRMWARE / "setup.fv").read_bytes()[:64 * 1024])
        self.vm.start().wait_for_console("Brisk Setup cannot start: the firmware volume is truncated")

    def test_erased_flash(self):
        self.vm.write_flash(b"")
        self.vm.start().wait_for_console("Brisk Setup cannot start: the flash disk holds no firmware volume")
