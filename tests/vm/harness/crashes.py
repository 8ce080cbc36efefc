"""Recognises the stock firmware's report of a CPU exception, and names the function in which it happened."""

import re
import struct
import subprocess

from dev.steps import FIRMWARE

# Complete once the line after the registers, which says in which image the address lies, has both its ends: the
# console may be read while that line is still arriving.
_EXCEPTION = re.compile(
    r"X64 Exception Type - (.*?) +CPU.*?RIP +- ([0-9A-F]+).*?FXSAVE_STATE.*?(!!!![^\n]*!!!!)", re.DOTALL
)
_IMAGE_BASE = re.compile(r"ImageBase=([0-9A-F]+)")
_HEADERS_SIZE = 1024
_PE_HEADER_POINTER = struct.Struct("<60xI")
_PE_BASE_AND_CHECKSUM = struct.Struct("<48xQ32xI")


def _base_and_checksum(headers):
    return _PE_BASE_AND_CHECKSUM.unpack_from(headers, *_PE_HEADER_POINTER.unpack_from(headers))


def _resolve(offset, headers):
    """Our images carry no name in memory, so they are told apart by the checksum in their headers."""
    for image in FIRMWARE.glob("*.efi"):
        base, checksum = _base_and_checksum(image.read_bytes())
        if checksum == _base_and_checksum(headers)[1]:
            command = ["x86_64-w64-mingw32-addr2line", "-Cfip", "-e", image.with_suffix(".debug"), hex(base + offset)]
            return f"{image.name}: " + subprocess.run(command, capture_output=True, text=True, check=True).stdout
    return None


def describe_crash(console, read_memory):
    """None while the console shows no exception."""
    exception = _EXCEPTION.search(console) if "Exception Type" in console else None
    if not exception:
        return None
    kind, address = exception[1], int(exception[2], 16)
    place = None
    if image := _IMAGE_BASE.search(exception[3]):
        base = int(image[1], 16)
        place = _resolve(address - base, read_memory(base, _HEADERS_SIZE))
    return f"CPU exception {kind} at {address:#x} in {place or 'no image of ours'}"
