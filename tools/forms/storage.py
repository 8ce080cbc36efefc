"""Setup variables, their fields, and conditions over those fields."""

import struct
from dataclasses import dataclass

from . import ifr

NON_VOLATILE = 7  # With boot-service and runtime access.
VOLATILE = 2  # Boot-service access only.
GLOBAL_VOLATILE = 6  # Gone at a reset, and readable by an operating system, as UEFI has its global ones.
FIRMWARE_ONLY = 3  # Stored, with boot-service access only: never seen by an operating system.
STORED = 1  # The bit of the stored ones.


class Expression:
    """An IFR expression in postfix order. Combine with &, | and ~."""

    def __init__(self, *steps):
        self.steps = steps  # Each is (opcode, field or None, operand bytes).

    def __and__(self, other):
        return Expression(*self.steps, *other.steps, (ifr.AND, None, b""))

    def __or__(self, other):
        return Expression(*self.steps, *other.steps, (ifr.OR, None, b""))

    def __invert__(self):
        return Expression(*self.steps, (ifr.NOT, None, b""))

    def encode(self):
        # An expression of several opcodes is one scope, opened by its first opcode.
        compound = len(self.steps) > 1
        code = b""
        for opcode, field, operand in self.steps:
            question = struct.pack("<H", field.question_id()) if field else b""
            code += ifr.opcode(opcode, question + operand, scope=compound and not code)
        return code + (ifr.end() if compound else b"")


ALWAYS = Expression((ifr.TRUE, None, b""))


class Field:
    """A run of bytes in a variable. Conditions reach it through the first question that is stored there."""

    def __init__(self, offset, width):
        self.offset, self.width = offset, width
        self.name = self.variable = self.question = None

    def question_id(self):
        if self.question is None:
            raise ValueError(f"a condition tests {self.variable.name}.{self.name}, which has no question")
        return self.question.id

    def equals(self, value):
        return Expression((ifr.EQ_ID_VAL, self, struct.pack("<H", value)))

    def is_one_of(self, *values):
        return Expression((ifr.EQ_ID_VAL_LIST, self, struct.pack(f"<H{len(values)}H", len(values), *values)))

    def lacks_bit(self, bit):
        return Expression(
            (ifr.QUESTION_REF1, self, b""),
            (ifr.UINT32, None, struct.pack("<I", 1 << bit)),
            (ifr.BITWISE_AND, None, b""),
            (ifr.UINT32, None, struct.pack("<I", 0)),
            (ifr.EQUAL, None, b""),
        )


def u8(offset):
    return Field(offset, 1)


def u16(offset):
    return Field(offset, 2)


def u32(offset):
    return Field(offset, 4)


def raw(offset, size):
    return Field(offset, size)


def chars(offset, length):
    return Field(offset, 2 * length)


@dataclass
class Special:
    """What the setup driver does with a row whose outermost condition tests a variable of this GUID."""

    BOOT_OPTIONS = 1
    EXIT_ACTIONS = 2
    DRIVER_LINKS = 3
    LANGUAGES = 5
    LEGACY_GROUPS = 7
    SECURED_DRIVES = 8
    DRIVER_PAGES = 14
    HEALTH_DRIVERS = 16
    HEALTH_CONTROLLERS = 17
    DRIVER_OPTIONS = 18

    kind: int = 0
    acts: bool = False  # Choosing the row does what the kind says.
    boots_file: bool = False  # Choosing the row starts the firmware file that the GUID names,
    paths: tuple = ()  # or else the first of these files that any file system has.


class Variable:
    """A UEFI variable at a fixed index of the setup driver's variable list. Further keywords name its fields."""

    def __init__(self, index, name, guid, size, attributes=NON_VOLATILE, *, created=True, initial=b"",
                 special=None, store_id=None, alias=None, **fields):
        self.index, self.name, self.guid, self.size, self.attributes = index, name, guid, size, attributes
        self.created = created  # The board makes the variable when it is missing.
        self.special = special
        self.store_id = store_id or index + 1
        self.alias = alias or name  # Its name in the generated header.
        self.defaults = bytearray(bytes(initial).ljust(size, b"\0"))
        self.fields = list(fields.values())
        for field_name, field in fields.items():
            field.name, field.variable = field_name, self
            setattr(self, field_name, field)
        self._check_layout()

    def overlay(self, field):
        """A nameless second view of bytes that belong to another field."""
        field.variable = self
        return field

    def _check_layout(self):
        end = 0
        for field in sorted(self.fields, key=lambda f: f.offset):
            if field.offset < end or field.offset + field.width > self.size:
                raise ValueError(f"{self.name}.{field.name} overlaps another field or the variable's end")
            end = field.offset + field.width
