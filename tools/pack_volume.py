"""Packs images and data files into a firmware volume (FFS2; PI specification, volume 3)."""

import argparse
import struct
import uuid
from pathlib import Path

FFS2 = "8C8CE578-8A3D-4F1C-9935-896185C32DD3"
BLOCK_SIZE = 4096
ERASED = b"\xff"
# Readable, erased bits are ones, memory-mapped, aligned to 8 bytes.
VOLUME_ATTRIBUTES = 0x00030C06
VOLUME_REVISION = 2

FILE_HEADER = struct.Struct("<16sBBBB3sB")
PAD_FILE = "FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF"
TOP_FILE, TOP_FILE_SIZE = "1BA0062E-C779-4582-8566-336AE8F78F09", 64
FILE_RAW, FILE_FREEFORM, FILE_DRIVER, FILE_APPLICATION, FILE_PAD = 0x01, 0x02, 0x07, 0x09, 0xF0
SECTION_PE32, SECTION_DEPENDENCY, SECTION_FREEFORM_GUID, SECTION_RAW = 0x10, 0x13, 0x18, 0x19
DEPENDS_ON_NOTHING = b"\x06\x08"
FILE_ALIGNMENT, SECTION_ALIGNMENT = 8, 4
# Every file carries the checksum of its data, so that the board can tell a file that a cut-off flash left torn.
DATA_CHECKSUM = 0x40
FILE_VALID = 0xF8


def guid(text):
    return uuid.UUID(text).bytes_le


def padded(data, alignment, filler):
    return data + filler * (-len(data) % alignment)


def joined(items, alignment, filler):
    result = b""
    for item in items:
        result = padded(result, alignment, filler) + item
    return result


def section(kind, data):
    return (struct.calcsize("<I") + len(data)).to_bytes(3, "little") + bytes([kind]) + data


def firmware_file(name, kind, body):
    size = (FILE_HEADER.size + len(body)).to_bytes(3, "little")
    # The header's checksum takes the data's checksum and the state as zero.
    checksum = -sum(FILE_HEADER.pack(guid(name), 0, 0, kind, DATA_CHECKSUM, size, 0)) & 0xFF
    data_checksum = -sum(body) & 0xFF
    return FILE_HEADER.pack(guid(name), checksum, data_checksum, kind, DATA_CHECKSUM, size, FILE_VALID) + body


def closed(body):
    """Fills the last block with a pad file and the Volume Top File, which marks the end of a whole flash image."""
    body = padded(body, FILE_ALIGNMENT, ERASED)
    top = firmware_file(TOP_FILE, FILE_RAW, ERASED * TOP_FILE_SIZE)
    gap = -(len(body) + FILE_HEADER.size + len(top)) % BLOCK_SIZE
    return body + firmware_file(PAD_FILE, FILE_PAD, ERASED * gap) + top


def volume(files):
    layout = struct.Struct("<16x16sQ4sIHH3xBII8x")
    body = closed(bytes(layout.size) + joined(files, FILE_ALIGNMENT, ERASED))

    def header(checksum):
        return layout.pack(guid(FFS2), len(body), b"_FVH", VOLUME_ATTRIBUTES, layout.size, checksum, VOLUME_REVISION,
                           len(body) // BLOCK_SIZE, BLOCK_SIZE)

    return header(-sum(word for word, in struct.iter_unpack("<H", header(0))) & 0xFFFF) + body[layout.size:]


def file_of_kind(kind, name, data, extra_sections=()):
    file_type, sections = {
        "raw": (FILE_FREEFORM, [section(SECTION_RAW, data)]),
        "application": (FILE_APPLICATION, [section(SECTION_PE32, data)]),
        "driver": (FILE_DRIVER, [section(SECTION_DEPENDENCY, DEPENDS_ON_NOTHING), section(SECTION_PE32, data)]),
    }[kind]
    return firmware_file(name, file_type, joined([*sections, *extra_sections], SECTION_ALIGNMENT, b"\0"))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--output", type=Path, required=True)
    parser.add_argument("--file", nargs=3, action="append", required=True, metavar=("KIND", "GUID", "PATH"),
                        help="KIND is driver, application or raw")
    parser.add_argument("--section", nargs=2, action="append", default=[], metavar=("GUID", "PATH"),
                        help="a freeform section of the first file")
    arguments = parser.parse_args()

    sections = [section(SECTION_FREEFORM_GUID, guid(name) + Path(path).read_bytes()) for name, path in arguments.section]
    arguments.output.write_bytes(volume(file_of_kind(kind, name, Path(path).read_bytes(), sections if index == 0 else ())
                                        for index, (kind, name, path) in enumerate(arguments.file)))


if __name__ == "__main__":
    main()
