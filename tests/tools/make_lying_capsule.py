"""Makes a capsule, signed like a real update, whose first firmware volume states a length past the end of the file.

A small volume with the flash driver follows at the next place where volumes are looked for, so the capsule carries a
driver that starts. A flash driver that believed the first volume would read, and program, memory beyond the file.
"""

import argparse
import struct
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
from make_capsule import IMAGE_OFFSET, capsule  # noqa: E402
from pack_volume import file_of_kind, volume  # noqa: E402

FLASH_DRIVER_FILE = "97AF1D95-203C-42DE-8D6B-D13EB7E5A55A"
VOLUME_LENGTH, VOLUME_LENGTH_OFFSET = struct.Struct("<Q"), 32
# A sector of the flash chip beyond the end of the file.
OVERSHOOT = 64 * 1024


def lying_image(flash_driver):
    driver_volume = volume([file_of_kind("driver", FLASH_DRIVER_FILE, flash_driver)])
    first = bytearray(driver_volume[:IMAGE_OFFSET])
    VOLUME_LENGTH.pack_into(first, VOLUME_LENGTH_OFFSET, len(first) + len(driver_volume) + OVERSHOOT)
    return bytes(first) + driver_volume


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--key", required=True, help="the PEM file of the private RSA key")
    parser.add_argument("flash_driver", type=Path, help="the flash driver's image")
    parser.add_argument("capsule", type=Path)
    arguments = parser.parse_args()
    arguments.capsule.write_bytes(capsule(arguments.key, lying_image(arguments.flash_driver.read_bytes())))


if __name__ == "__main__":
    main()
