"""Wraps a firmware volume into a signed update capsule. uefi/vendor/flash.h describes the format."""

import argparse
import struct
import subprocess
import uuid
from pathlib import Path

UPDATE_CAPSULE = uuid.UUID("4A3CA68B-7723-48FB-803D-578CC1FEC44D")
# Volumes are looked for at multiples of this.
IMAGE_OFFSET = 4096
HEADER = struct.Struct("<16sIIIHH")


def sign(key, data):
    return subprocess.run(["openssl", "dgst", "-sha256", "-sign", key], input=data, capture_output=True, check=True).stdout


def capsule(key, volume):
    """Without a key, the capsule is not signed: for a board whose build has none."""
    length = len(sign(key, b"")) if key else 0
    before = HEADER.pack(UPDATE_CAPSULE.bytes_le, IMAGE_OFFSET, 0, IMAGE_OFFSET + len(volume), IMAGE_OFFSET, length)
    after = bytes(IMAGE_OFFSET - len(before) - length) + volume
    return before + (sign(key, before + after) if key else b"") + after


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--key", help="the PEM file of the private RSA key; without one, the capsule is not signed")
    parser.add_argument("volume", type=Path)
    parser.add_argument("capsule", type=Path)
    arguments = parser.parse_args()
    arguments.capsule.write_bytes(capsule(arguments.key, arguments.volume.read_bytes()))


if __name__ == "__main__":
    main()
