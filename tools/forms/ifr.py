"""Opcodes and flags of the Internal Forms Representation (UEFI specification, chapter 33)."""

import uuid

FORM, SUBTITLE, TEXT, ONE_OF, CHECKBOX, NUMERIC, PASSWORD = 0x01, 0x02, 0x03, 0x05, 0x06, 0x07, 0x08
ONE_OF_OPTION, SUPPRESS_IF, ACTION, RESET_BUTTON, FORM_SET, REF = 0x09, 0x0A, 0x0C, 0x0D, 0x0E, 0x0F
NO_SUBMIT_IF, INCONSISTENT_IF, EQ_ID_VAL, EQ_ID_VAL_LIST = 0x10, 0x11, 0x12, 0x14
AND, OR, NOT, GRAY_OUT_IF, DATE, TIME, STRING, DISABLE_IF = 0x15, 0x16, 0x17, 0x19, 0x1A, 0x1B, 0x1C, 0x1E
ORDERED_LIST, VARSTORE_EFI, END, EQUAL, BITWISE_AND = 0x23, 0x26, 0x29, 0x2F, 0x35
QUESTION_REF1, UINT32, TRUE, DEFAULT, DEFAULTSTORE, GUID = 0x40, 0x44, 0x46, 0x5B, 0x5C, 0x5F

FLAG_READ_ONLY, FLAG_CALLBACK, FLAG_RESET_REQUIRED = 0x01, 0x04, 0x10
OPTION_DEFAULTS = 0x30  # Standard and manufacturing.
CHECKBOX_DEFAULTS = 0x03
DISPLAY_SIGNED, DISPLAY_DECIMAL, DISPLAY_HEX = 0x00, 0x10, 0x20
STORAGE_CLOCK = 0x10
TYPE_OTHER = 0x08
STANDARD_DEFAULTS = 0
NO_OFFSET = 0xFFFF

PLATFORM_SETUP_CLASS = "93039971-8545-4B04-B45E-32EB8326040E"


def guid(text):
    return uuid.UUID(text).bytes_le


def size_code(width):
    """The numeric size flag, which is also the value type, of a field of this many bytes."""
    return {1: 0, 2: 1, 4: 2, 8: 3}[width]


def opcode(code, body=b"", scope=False):
    length = 2 + len(body)
    if length > 0x7F:
        raise ValueError(f"opcode {code:#x} is too long")
    return bytes([code, length | (0x80 if scope else 0)]) + body


def end():
    return opcode(END)


def scoped(code, body, contents=b""):
    return opcode(code, body, scope=True) + contents + end()
