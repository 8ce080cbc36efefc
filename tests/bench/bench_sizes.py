"""The size of the driver, and of its volume with fonts and pictures."""

from harness import FIRMWARE


def measure():
    yield "setup_kib", (FIRMWARE / "setup.efi").stat().st_size // 1024
    yield "volume_kib", (FIRMWARE / "setup.fv").stat().st_size // 1024
